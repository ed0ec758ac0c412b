// The controllers of the five manual buttons: each knows its view and nothing more.
#pragma once

#include <booklampui/CBaseButtonView.h>

#include <memory>

class CBaseButtonController {
public:
    virtual ~CBaseButtonController() = default;
    const std::shared_ptr<CBaseButtonView>& mButtonView() const { return m_buttonView; }
    void setButtonView(std::shared_ptr<CBaseButtonView> view) { m_buttonView = std::move(view); }

private:
    std::shared_ptr<CBaseButtonView> m_buttonView;
};

class CFirstButtonController : public CBaseButtonController { };
class CSecondButtonController : public CBaseButtonController { };
class CThirdButtonController : public CBaseButtonController { };
class CFourthButtonController : public CBaseButtonController { };
class CFifthButtonController : public CBaseButtonController { };
