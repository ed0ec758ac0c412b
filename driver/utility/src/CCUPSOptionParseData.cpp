/*
 * Turns print job options, whose names carry type markers, into keys with typed values. The Create
 * methods that take an index read the option there, move the index past what they consumed and let
 * Finish() deliver key and value on success. CreateCUPSOptionParseData() tries the embedded form
 * first and otherwise uses Flatten(), which sends array names to ArrayRun() and the others to
 * Couple(). Without a parser the lookups find nothing.
 */
#include <driver/utility/CCUPSOptionParseData.h>

#include <driver/utility/CCFMutableString.h>
#include <driver/utility/CCUPSOptionParser.h>
#include <driver/utility/CEmbedCUPSOptionParseData.h>
#include <driver/utility/UPlatformRef.h>

#include <cstdlib>

namespace {

const std::string kDictionaryMarker = "..d.";
const std::string kArrayMarker = "..a.";
const std::string kNumberSuffix = "..n.";
const std::string kBooleanSuffix = "..b.";

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Reads leading digits and stops at the first other character: "12x" gives 12, an empty text 0.
// The limit is tested in each round, so v cannot overflow and large numbers end at INT32_MAX.
std::int32_t decimalOf(const std::string& text)
{
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        if (v > INT32_MAX)
            return INT32_MAX;
    }
    return std::int32_t(v);
}

} // namespace

// The last marker counts: "A..d.B..d.Size" becomes "Size".
std::string CCUPSOptionParseData::RemoveDictionaryKey(const std::string& name)
{
    auto at = name.rfind(kDictionaryMarker);
    return at == std::string::npos ? name : name.substr(at + kDictionaryMarker.size());
}

// The array marker is looked for first and anywhere in the name, so "Tray..a.0..n." is an array,
// not a number. Strip the dictionary part beforehand if its markers should not count.
ECUPSOptionDataType CCUPSOptionParseData::DataType(const std::string& name)
{
    if (name.find(kArrayMarker) != std::string::npos)
        return kCUPSOptionDataTypeArray;
    if (endsWith(name, kNumberSuffix))
        return kCUPSOptionDataTypeNumber;
    if (endsWith(name, kBooleanSuffix))
        return kCUPSOptionDataTypeBoolean;
    return kCUPSOptionDataTypeString;
}

// Takes off the outermost index and keeps the type suffix. "Tray..a.2..a.1..n." gives 2 and leaves
// "Tray..a.1..n."; a second call gives 1 and leaves "Tray..n.".
DriverStatus CCUPSOptionParseData::RemoveArrayKey(std::string& name, std::int32_t* index)
{
    auto first = name.find(kArrayMarker);
    if (first == std::string::npos || !index)
        return kDriverParamErr;
    std::size_t textStart = first + kArrayMarker.size();
    auto second = name.find(kArrayMarker, textStart);
    if (second != std::string::npos) {
        *index = decimalOf(name.substr(textStart, second - textStart));
        name.erase(first, second - first);
        return kDriverNoErr;
    }
    std::string rest = name.substr(textStart);
    // The suffix tells the element's type, so it is kept out of both the index text and the erase.
    // 4 is the length of either suffix.
    std::size_t suffix = (endsWith(rest, kNumberSuffix) || endsWith(rest, kBooleanSuffix)) ? 4 : 0;
    std::string text = rest.substr(0, rest.size() - suffix);
    *index = decimalOf(text);
    name.erase(first, kArrayMarker.size() + text.size());
    return kDriverNoErr;
}

// Makes one scalar pair: "Copies..n." with "2" gives key "Copies" and the integer 2. A name that
// still has an array marker is refused, and the outputs stay untouched.
DriverStatus CCUPSOptionParseData::Couple(const std::string& rawName, const std::string& valueText, std::string* key,
    platform::Value* value)
{
    std::string name = RemoveDictionaryKey(rawName);
    ECUPSOptionDataType type = DataType(name);
    switch (type) {
    case kCUPSOptionDataTypeString:
        *key = name;
        *value = platform::Value(valueText);
        return kDriverNoErr;
    case kCUPSOptionDataTypeNumber:
        *key = name.substr(0, name.size() - kNumberSuffix.size());
        // A decimal point chooses a real number, so "2.0" stays real while "2" becomes an integer.
        if (valueText.find('.') != std::string::npos)
            *value = platform::Value(std::strtod(valueText.c_str(), nullptr));
        else
            *value = platform::Value(static_cast<std::int64_t>(std::int32_t(std::strtol(valueText.c_str(), nullptr, 10))));
        return kDriverNoErr;
    // Text that contains "true" in lower case counts as true, the rest as false.
    case kCUPSOptionDataTypeBoolean:
        *key = name.substr(0, name.size() - kBooleanSuffix.size());
        *value = platform::Value(valueText.find("true") != std::string::npos);
        return kDriverNoErr;
    default:
        return kDriverParamErr;
    }
}

bool CCUPSOptionParseData::OptionAt(std::int32_t index, std::string* name, std::string* value) const
{
    const platform::print::JobOption* option = m_parser ? m_parser->GetOption(index) : nullptr;
    if (!option)
        return false;
    if (name)
        *name = option->first;
    if (value)
        *value = option->second;
    return true;
}

// On failure the caller's key and value are not touched.
DriverStatus CCUPSOptionParseData::Finish(DriverStatus status, const std::string& key, const platform::Value& value,
    CCFString* outKey, CCFObject* outValue)
{
    if (status == kDriverNoErr)
        Deliver(key, value, outKey, outValue);
    return status;
}

void CCUPSOptionParseData::Deliver(const std::string& key, const platform::Value& value, CCFString* outKey, CCFObject* outValue)
{
    if (outKey) {
        outKey->SetStringEncoding(kTextEncodingUTF8);
        outKey->Create(key.c_str());
    }
    if (outValue)
        outValue->Attach(UPlatformRef::Borrow(value), 1);
}

// Collects neighbouring options that share one array key, starting at *index. On success *index
// rests on the first option that does not belong to the run; after an error it rests on the
// failing option.
DriverStatus CCUPSOptionParseData::ArrayRun(std::int32_t* index, std::string* key, platform::Value* value)
{
    platform::Value array = platform::Value::array();
    bool keyKnown = false, twoLevel = false;
    std::string name, text;
    while (OptionAt(*index, &name, &text)) {
        name = RemoveDictionaryKey(name);
        if (DataType(name) != kCUPSOptionDataTypeArray)
            break;
        std::int32_t outer = -1, inner = -1;
        DriverStatus status = RemoveArrayKey(name, &outer);
        if (status != kDriverNoErr)
            return status;
        // A second marker makes the array two-level. Couple() refuses a third, since that marker
        // would still be in the name.
        if (DataType(name) == kCUPSOptionDataTypeArray) {
            status = RemoveArrayKey(name, &inner);
            if (status != kDriverNoErr)
                return status;
            twoLevel = true;
        }
        std::string elementKey;
        platform::Value element;
        status = Couple(name, text, &elementKey, &element);
        if (status != kDriverNoErr)
            return status;
        if (keyKnown && (outer == 0 || elementKey != *key))
            break; // a new array starts here, or another option follows
        if (!keyKnown) {
            // The run's first element names the array, whatever its index.
            *key = elementKey;
            keyKnown = true;
        }
        // Indexes order the elements, but gaps close up. With one element held, index 2 is cut to
        // min(2, 1) = 1 and the element goes to the end.
        std::size_t at = std::min(std::size_t(std::max(0, outer)), array.size());
        if (!twoLevel) {
            array.insert(at, element);
        } else {
            platform::Value row;
            // An inner index above 0 continues the last row, which is taken out, extended and put
            // back; otherwise a new row opens.
            if (inner > 0 && array.size() > 0) {
                row = array.at(array.size() - 1);
                array.removeAt(array.size() - 1);
            } else {
                row = platform::Value::array();
            }
            row.insert(std::min(std::size_t(std::max(0, inner)), row.size()), element);
            // at was computed before the row was taken out, so it is cut again. With outer 1 and
            // one row held, at is 1, but the array is empty by now and the row must go back at 0.
            array.insert(std::min(at, array.size()), row);
        }
        ++*index;
    }
    *value = array;
    return keyKnown ? kDriverNoErr : kDriverParamErr;
}

// Past the last option the answer is kDriverMemFullErr, and *index does not move.
DriverStatus CCUPSOptionParseData::Flatten(std::int32_t* index, std::string* key, platform::Value* value)
{
    std::string name, text;
    if (!OptionAt(*index, &name, &text))
        return kDriverMemFullErr;
    if (DataType(RemoveDictionaryKey(name)) == kCUPSOptionDataTypeArray)
        return ArrayRun(index, key, value);
    ++*index; // the couple rule consumes its option, also when it fails
    return Couple(name, text, key, value);
}

DriverStatus CCUPSOptionParseData::Dispatch(std::int32_t* index, std::string* key, platform::Value* value)
{
    CCFString embedKey;
    if (IsEmbedCUPSOption(*index, &embedKey)) {
        CEmbedCUPSOptionParseData embed;
        // The embedded parser works from this object, so it must be given the pointer before it
        // parses. It also receives the index, so advancing is up to it.
        embed.OnInitializeWithCUPSOptionParseData(this);
        CCFString outKey;
        CCFObject outValue;
        DriverStatus status = embed.CreateEmbedCUPSOptionParseData(embedKey, index, &outKey, &outValue);
        if (status != kDriverNoErr)
            return status;
        *key = outKey.GetUTF8();
        *value = UPlatformRef::ValueOf(outValue.GetTypeRef());
        return kDriverNoErr;
    }
    return Flatten(index, key, value);
}

DriverStatus CCUPSOptionParseData::CreateCUPSOptionParseData(std::int32_t* index, CCFString* key, CCFObject* value)
{
    if (!index)
        return kDriverMemFullErr;
    std::string k;
    platform::Value v;
    // Finish() takes k and v by reference, so it sees what Dispatch() wrote whatever the order in
    // which the arguments are evaluated.
    return Finish(Dispatch(index, &k, &v), k, v, key, value);
}

DriverStatus CCUPSOptionParseData::CreateFlattenCUPSOptionParseData(std::int32_t* index, CCFString* key, CCFObject* value)
{
    if (!index)
        return kDriverMemFullErr;
    std::string k;
    platform::Value v;
    return Finish(Flatten(index, &k, &v), k, v, key, value);
}

DriverStatus CCUPSOptionParseData::RemoveCUPSOptionDictionaryKey(CCFMutableString* name)
{
    if (!name)
        return kDriverMemFullErr;
    return name->SetString(RemoveDictionaryKey(name->GetUTF8()).c_str());
}

DriverStatus CCUPSOptionParseData::RemoveCUPSOptionSuffixKey(CCFMutableString* name, ECUPSOptionDataType* type)
{
    if (!name)
        return kDriverMemFullErr;
    std::string text = name->GetUTF8();
    ECUPSOptionDataType found = DataType(text);
    if (type)
        *type = found;
    // An array name keeps its suffix, because DataType() reports the array first.
    if (found == kCUPSOptionDataTypeNumber || found == kCUPSOptionDataTypeBoolean)
        return name->DeleteEnd(4);
    return kDriverNoErr;
}

DriverStatus CCUPSOptionParseData::ParseCUPSOptionDataType(std::int32_t index, ECUPSOptionDataType* type)
{
    std::string name;
    if (!type || !OptionAt(index, &name, nullptr))
        return kDriverMemFullErr;
    *type = DataType(RemoveDictionaryKey(name));
    return kDriverNoErr;
}

// Classifies the name as given, whereas the index overload strips the dictionary part first.
DriverStatus CCUPSOptionParseData::ParseCUPSOptionDataType(const CCFString& name, ECUPSOptionDataType* type)
{
    if (!type)
        return kDriverMemFullErr;
    *type = DataType(name.GetUTF8());
    return kDriverNoErr;
}

DriverStatus CCUPSOptionParseData::CreateCoupleCUPSOptionParseData(std::int32_t* index, CCFString* key, CCFObject* value)
{
    std::string name, text;
    if (!index || !OptionAt(*index, &name, &text))
        return kDriverMemFullErr;
    // The index moves on before parsing, so an option that Couple() refuses is passed over as
    // well.
    ++*index;
    std::string k;
    platform::Value v;
    return Finish(Couple(name, text, &k, &v), k, v, key, value);
}

DriverStatus CCUPSOptionParseData::CreateCoupleCUPSOptionParseData(const CCFString& name, const CCFString& valueText,
    CCFString* key, CCFObject* value)
{
    std::string k;
    platform::Value v;
    return Finish(Couple(name.GetUTF8(), valueText.GetUTF8(), &k, &v), k, v, key, value);
}

unsigned char CCUPSOptionParseData::IsEmbedCUPSOption(std::int32_t index, CCFString* embedKey)
{
    std::string name;
    if (!m_parser || !OptionAt(index, &name, nullptr))
        return 0;
    void const* const* keys = m_parser->GetCUPSPMPrintingSystemDataEmbedKey();
    for (std::int32_t i = 0; keys && i < m_parser->GetCUPSPMPrintingSystemDataEmbedKeyCount(); ++i) {
        platform::Value key = UPlatformRef::ValueOf(keys[i]);
        // Empty keys are skipped because find() would match them in every name. The first key
        // found anywhere in the raw name wins, dictionary part included.
        if (key.isString() && !key.asString().empty() && name.find(key.asString()) != std::string::npos) {
            if (embedKey)
                embedKey->Attach(keys[i], 1);
            return 1;
        }
    }
    return 0;
}

DriverStatus CCUPSOptionParseData::CreateArrayCUPSOptionParseData(std::int32_t* index, CCFString* key, CCFObject* value)
{
    if (!index)
        return kDriverMemFullErr;
    std::string k;
    platform::Value v;
    return Finish(ArrayRun(index, &k, &v), k, v, key, value);
}

// Removes one index level per call. The work is done on a copy, so name is unchanged when there is
// no array marker.
DriverStatus CCUPSOptionParseData::ParseAndRemoveCUPSOptionArrayKey(CCFMutableString* name, std::int32_t* index)
{
    if (!name)
        return kDriverMemFullErr;
    std::string text = name->GetUTF8();
    DriverStatus status = RemoveArrayKey(text, index);
    if (status != kDriverNoErr)
        return status;
    return name->SetString(text.c_str());
}
