#include "interpreter/OptionalContent.h"

#include "pdf/Dict.h"
#include "pdf/Object.h"
#include "pdf/ScopedObject.h"

#include <platform/graphics/PdfObject.h>

namespace pg = platform::graphics;

namespace {

std::uint64_t identityOf(Object* dict)
{
    const pg::PdfObject* platform = dict->isDict() ? dict->getDict()->GetPlatformDictionary() : nullptr;
    return platform ? platform->identity() : 0;
}

void collect(const pg::PdfObject* array, std::set<std::uint64_t>& into)
{
    for (std::size_t i = 0; array && array->type() == pg::PdfObjectType::Array && i < array->count(); ++i)
        if (const pg::PdfObject* group = array->at(i); group && group->identity() != 0)
            into.insert(group->identity());
}

} // namespace

OptionalContent::OptionalContent(const pg::PdfObject* catalog)
{
    const pg::PdfObject* properties = catalog ? catalog->get("OCProperties") : nullptr;
    const pg::PdfObject* config = properties ? properties->get("D") : nullptr;
    if (!config || config->type() != pg::PdfObjectType::Dictionary)
        return;
    const pg::PdfObject* base = config->get("BaseState");
    m_baseOff = base && base->type() == pg::PdfObjectType::Name && base->nameValue() == "OFF";
    collect(config->get("ON"), m_on);
    collect(config->get("OFF"), m_off);
}

bool OptionalContent::groupHidden(Object* group) const
{
    const std::uint64_t id = identityOf(group);
    if (id == 0)
        return false;
    if (m_off.count(id))
        return true;
    return m_baseOff && !m_on.count(id);
}

bool OptionalContent::IsHidden(Object* oc) const
{
    if (!oc->isDict())
        return false;
    ScopedObject type;
    oc->dictLookup("Type", type.get());
    if (!type->isName("OCMD"))
        return groupHidden(oc);
    // A membership dictionary: its groups under its visibility policy, AnyOn when it names none.
    ScopedObject groups, policy;
    oc->dictLookup("OCGs", groups.get());
    oc->dictLookup("P", policy.get());
    int members = 0, hidden = 0;
    auto count = [&](Object* group) {
        if (!group->isDict())
            return;
        ++members;
        hidden += groupHidden(group) ? 1 : 0;
    };
    if (groups->isArray()) {
        for (int i = 0; i < groups->arrayGetLength(); ++i) {
            ScopedObject group;
            groups->arrayGet(i, group.get());
            count(group.get());
        }
    } else {
        count(groups.get());
    }
    if (members == 0)
        return false;
    const int shown = members - hidden;
    if (policy->isName("AllOn"))
        return hidden > 0;
    if (policy->isName("AnyOff"))
        return hidden == 0;
    if (policy->isName("AllOff"))
        return shown > 0;
    return shown == 0;
}
