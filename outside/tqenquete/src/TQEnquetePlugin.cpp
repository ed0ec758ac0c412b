// Stand-in of the data-collection agent's survey plug-in: two question pages, then the answers.
#include <tqenquete/TQEnqueteInterface.h>

#include <platform/core/Bundle.h>
#include <platform/ui/TextField.h>
#include <platform/ui/View.h>

namespace standin {

// Plays a survey of two pages for a host that drives it with next and back calls. The host starts
// it with initWithMode, sets a delegate, and asks for view() and the button texts again whenever
// controlDidChange tells it the page moved. m_page is the state behind all of these answers.
// Stepping off either end leaves the page as it is and reports finish or cancel. Inside this
// namespace the plain name means this class, so the base needs its leading "::".
class TQEnqueteInterface : public ::TQEnqueteInterface {
public:
    static constexpr int pageCount = 2;

    bool initWithMode(int mode, const std::string& productName, const std::string& serialID, const std::string&) override
    {
        m_productName = productName;
        m_serialID = serialID;
        // Both texts are stored even when the answer is false; an empty product name is refused
        // because the questions are built around it.
        return mode == 1 && !productName.empty();
    }
    // Held weakly, so the plug-in does not keep its host alive.
    void setDelegate(std::weak_ptr<TQEnqueteDelegate> delegate) override { m_delegate = std::move(delegate); }
    std::shared_ptr<platform::ui::View> view() override
    {
        // Built anew at each call for the present page, so a view fetched earlier does not change
        // when the page does.
        auto page = std::make_shared<platform::ui::View>(platform::ui::Rect { 0, 0, 520, 336 });
        auto question = std::make_shared<platform::ui::TextField>(platform::ui::Rect { 0, 300, 520, 24 });
        question->setIdentifier("question" + std::to_string(m_page + 1));
        question->setStringValue("Question " + std::to_string(m_page + 1) + " about " + m_productName);
        page->addSubview(question);
        return page;
    }
    // Back on later pages; on the first the same button asks to be asked later.
    bool hasPreviousPage() override { return true; }
    bool canGoNextPage() override { return true; }
    bool canGoPreviousPage() override { return true; }
    std::string stringForNext() override { return m_page == pageCount - 1 ? "Send" : "Next"; }
    std::string stringForCancel() override { return m_page == 0 ? "Later" : "Back"; }
    void gotoNextPage() override
    {
        // Locked once for the whole call, so the delegate cannot go away between the test and its
        // use.
        auto delegate = m_delegate.lock();
        if (m_page == pageCount - 1) {
            // The answers to Q1 and Q2 are fixed; only the serial ID comes from the host.
            if (delegate)
                delegate->viewDidFinish(platform::Value::dictionary({ { "SurveyResults",
                    platform::Value::dictionary({ { "SerialID", m_serialID }, { "Q1", "1" }, { "Q2", "2" } }) } }), *this);
            return;
        }
        // The page moves before the delegate is told, because the delegate may ask for the new
        // view from within that call.
        ++m_page;
        if (delegate)
            delegate->controlDidChange(*this);
    }
    void gotoPreviousPage() override
    {
        auto delegate = m_delegate.lock();
        if (m_page == 0) {
            if (delegate)
                delegate->viewDidCancel(*this);
            return;
        }
        --m_page;
        if (delegate)
            delegate->controlDidChange(*this);
    }

private:
    int m_page = 0;
    std::string m_productName;
    std::string m_serialID;
    std::weak_ptr<TQEnqueteDelegate> m_delegate;
};

} // namespace standin

SUITE_EXPORT_PRINCIPAL_CLASSES(standin::TQEnqueteInterface)
