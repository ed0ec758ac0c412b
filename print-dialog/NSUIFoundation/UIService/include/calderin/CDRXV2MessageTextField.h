// The wrapper of a message text field with the image view shown beside it: hidden with its icon while
// its setting is 0, otherwise showing the caption of the setting's value. The allowed values play no part.
#pragma once

#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2TextField.h>

class CDRXV2MessageTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The field, then its linked image view.
    OSStatus setHidden(bool hidden) override;
    void setLinkImageView(platform::Ref<CDRXV2ImageView> imageView) { mLinkImageViewP = std::move(imageView); }
    CDRXV2ImageView* getLinkImageView() const { return mLinkImageViewP.get(); }

private:
    platform::Ref<CDRXV2ImageView> mLinkImageViewP;
};
