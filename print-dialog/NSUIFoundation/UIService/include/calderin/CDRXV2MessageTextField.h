// The wrapper of a message text field with the image view shown beside it.
#pragma once

#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2TextField.h>

class CDRXV2MessageTextField : public CDRXV2TextField {
public:
    void setLinkImageView(platform::Ref<CDRXV2ImageView> imageView) { mLinkImageViewP = std::move(imageView); }
    CDRXV2ImageView* getLinkImageView() const { return mLinkImageViewP.get(); }

private:
    platform::Ref<CDRXV2ImageView> mLinkImageViewP;
};
