#include <calderin/UDRXV2PaneTagTable.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <algorithm>

const SNSPaneTagRow* UDRXV2PaneTagTable::findRow(std::span<const SNSPaneTagRow> table, std::int32_t tag)
{
    for (const auto& row : table)
        if (std::find(row.tags.begin(), row.tags.end(), tag) != row.tags.end())
            return &row;
    return nullptr;
}

OSStatus UDRXV2PaneTagTable::fillControlCreationData(CDRXV2PDEViewController& controller,
    std::span<const SNSPaneTagRow> table, platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    const auto* row = findRow(table, tag);
    if (!row)
        return kDRXParamErr;
    return drxStatus([&] {
        if (row->className)
            record.mControlClassNameP = row->className;
        else
            DRX_CHECK(controller.getControlCreationDataByClass(view, record));
        record.mDataID = row->code ? UDRXV2DataTranslation::getDataIDFromString(row->code) : 0;
    });
}

bool UDRXV2PaneTagTable::fillTabViewCreationData(
    std::span<const SNSPaneTabViewRule> rules, platform::ui::View* view, SNSControlCreationData& record)
{
    for (const auto& rule : rules) {
        if (!rule.isMyClassView(view, &record))
            continue;
        record.mPaneID = rule.paneID;
        record.mDataID = rule.code ? UDRXV2DataTranslation::getDataIDFromString(rule.code) : 0;
        record.mControlClassNameP = rule.className;
        return true;
    }
    return false;
}

void UDRXV2PaneTagTable::applyStates(CDRXV2ControlContainer& container, std::initializer_list<SNSPaneStateRule> rules)
{
    for (const auto& rule : rules)
        for (const auto paneID : rule.paneIDs)
            container.setSubControlDataIDInfoControlState(paneID, rule.type, rule.word);
}
