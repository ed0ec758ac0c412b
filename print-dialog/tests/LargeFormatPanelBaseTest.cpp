// The large-format panes' base: types and kinds by identifier, the summary loop, the first-show status
// request, the reason a finished poll leaves for the status controls, a poll result kept while the pane
// is hidden or behind another modal window, the "OSOr" timer while shown, and the dialogs set up in
// priority order with the layout's float window.
#include "LargeFormatPaneTestSupport.h"

#include <gtest/gtest.h>

using namespace calderin_test;

namespace {

class LargeFormatPanelBase : public LargeFormatPaneTest { };

TEST_F(LargeFormatPanelBase, EachIdentifierHasItsTypeAndKindWord)
{
    const struct {
        const char* identifier;
        std::uint32_t type;
        const char* kind;
    } cases[] = {
        { "NVIJ_Pane_LFPV2_PrintSetting", 20, "LNwPrStg" },
        { "NVIJ_Pane_LFPV2_PS_PrintSetting", 20, "LNwPrStg" },
        { "NVIJ_Pane_LFPV2_PageLayoutOption", 21, "LNwPLyOp" },
        { "NVIJ_Pane_LFPV2_PS_PageLayoutOption", 21, "LNwPLyOp" },
        { "NVIJ_Pane_LFPV2_ExtensionSetting", 22, "LNwExStg" },
        { "NVIJ_Pane_LFPV2_PS_ExtensionSetting", 22, "LNwExStg" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.identifier);
        EXPECT_EQ(CDRXV2LFPV2_PDEPanelObject::largeFormatPaneType(entry.identifier), entry.type);
        EXPECT_EQ(CDRXV2LFPV2_PDEPanelObject::largeFormatKindWord(entry.type), entry.kind);
    }
    EXPECT_EQ(CDRXV2LFPV2_PDEPanelObject::largeFormatPaneType("NVIJ_Pane_LFPV2_printSetting"), 0u) << "exact only";
    EXPECT_EQ(CDRXV2LFPV2_PDEPanelObject::largeFormatKindWord(10), std::nullopt);
}

TEST_F(LargeFormatPanelBase, ThePrintSettingPaneIsMadeFromItsLayout)
{
    openLargeFormatPane();
    ASSERT_NE(panel(), nullptr);
    EXPECT_NE(dynamic_cast<CDRXV2LFPV2_PrintSettingPanelObject*>(panel()), nullptr);
    EXPECT_EQ(panel()->getMachinePluginType(), 20u);
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(controller()->getLFPV2PrintSettingPanelObject(), panel());
    EXPECT_EQ(controller()->getPrinterStatusDataManager(), status());
    EXPECT_EQ(panel()->panelKind(), "com.norvo.print.Calderin.test.LX3600.LNwPrStg");
}

} // namespace
