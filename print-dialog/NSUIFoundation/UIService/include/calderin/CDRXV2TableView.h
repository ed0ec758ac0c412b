// The wrapper of a table that lists the allowed values of one setting, one row per value in the order
// of the setting's range, every column showing the value's caption; choosing a row writes its value.
// The user cannot clear the selection nor edit a cell.
#pragma once

#include <calderin/CDRXV2Control.h>

#include <functional>
#include <memory>

namespace platform::ui {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
} // namespace platform::ui

class CDRXV2TableView : public CDRXV2Control {
public:
    CDRXV2TableView();
    ~CDRXV2TableView() override;

    platform::ui::TableView* getTableView() const;
    // One allowed value leaves the table shown and usable; no column selection, one row at a time.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    // The wrapper serves the table's rows and answers its delegate.
    OSStatus setupDataSource() override;
    OSStatus setTableViewDataSource(std::weak_ptr<platform::ui::TableViewDataSource> source);
    std::shared_ptr<platform::ui::TableViewDataSource> getTableViewDataSource() const;
    // The base localization, then each column header by its title as a PPD option key, with the
    // option's tool hint as the header's tool tip.
    OSStatus setupLocalizeControl() override;
    // Each column header of the table by its title as a PPD option key; a header without a caption keeps
    // its title.
    static void localizeColumnHeaders(const CDRXV2Control& control, platform::ui::TableView& table);
    // A table has no title: its value would take a caption for a row.
    std::string getControlTitle() const override { return {}; }
    OSStatus setControlTitle(const std::string&) override { return kDRXNoErr; }
    // Reloads the rows, applies the state of the allowed values, selects the value's row and scrolls to
    // it; stops at the first failure (a value not allowed keeps the selection).
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The allowed value at the selected row; the invalid value without a selection.
    std::int64_t getControlValue() const override;
    // -50, the selection unchanged, for a value not allowed.
    OSStatus setControlValue(std::int64_t value) override;

    // The table's data source and delegate.
    virtual std::size_t numberOfRowsInTableView() const;
    // The caption of the allowed value at the row; none on failure or without a setting.
    virtual platform::Value objectValueForRow(std::size_t row) const;

protected:
    // Runs `change` as the wrapper's own: the selections it makes are no clicks.
    void withoutClicks(const std::function<void()>& change);

private:
    class Bridge;
    std::shared_ptr<Bridge> mBridgeP;
};
