// The steps of turning CUPS options into typed values.
//
// Option names carry markers: "..d." separates an embed key from the member name, "..a.<index>" marks an
// array element (twice for a two-level array), and a final "..n." (number) or "..b." (boolean) gives the
// type; a name without a type marker is a string.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <platform/core/Value.h>

#include <cstdint>
#include <string>

class CCFMutableString;
class CCFObject;
class CCFString;
class CCUPSOptionParser;

enum ECUPSOptionDataType : std::int32_t {
    kCUPSOptionDataTypeNone = 0,
    kCUPSOptionDataTypeString = 1,
    kCUPSOptionDataTypeNumber = 2,
    kCUPSOptionDataTypeArray = 3,
    kCUPSOptionDataTypeBoolean = 5,
};

class CCUPSOptionParseData {
public:
    virtual ~CCUPSOptionParseData() = default;

    virtual void OnInitialize(CCUPSOptionParser* parser) { m_parser = parser; }
    CCUPSOptionParser* GetCUPSOptionParser() const { return m_parser; }

    // Consumes one or more options from `index` and gives the key and value they make.
    virtual DriverStatus CreateCUPSOptionParseData(std::int32_t* index, CCFString* key, CCFObject* value);
    virtual DriverStatus CreateFlattenCUPSOptionParseData(std::int32_t* index, CCFString* key, CCFObject* value);
    virtual DriverStatus RemoveCUPSOptionDictionaryKey(CCFMutableString* name);
    virtual DriverStatus RemoveCUPSOptionSuffixKey(CCFMutableString* name, ECUPSOptionDataType* type);
    virtual DriverStatus ParseCUPSOptionDataType(std::int32_t index, ECUPSOptionDataType* type);
    virtual DriverStatus ParseCUPSOptionDataType(const CCFString& name, ECUPSOptionDataType* type);
    virtual DriverStatus CreateCoupleCUPSOptionParseData(std::int32_t* index, CCFString* key, CCFObject* value);
    virtual DriverStatus CreateCoupleCUPSOptionParseData(const CCFString& name, const CCFString& valueText, CCFString* key,
        CCFObject* value);
    virtual unsigned char IsEmbedCUPSOption(std::int32_t index, CCFString* embedKey);
    virtual DriverStatus CreateArrayCUPSOptionParseData(std::int32_t* index, CCFString* key, CCFObject* value);
    virtual DriverStatus ParseAndRemoveCUPSOptionArrayKey(CCFMutableString* name, std::int32_t* index);

    // The same steps on plain UTF-8 names, used by the wrapper forms above.
    static std::string RemoveDictionaryKey(const std::string& name);
    static ECUPSOptionDataType DataType(const std::string& name);
    static DriverStatus RemoveArrayKey(std::string& name, std::int32_t* index);
    static DriverStatus Couple(const std::string& name, const std::string& valueText, std::string* key, platform::Value* value);

protected:
    DriverStatus Flatten(std::int32_t* index, std::string* key, platform::Value* value);
    DriverStatus ArrayRun(std::int32_t* index, std::string* key, platform::Value* value);
    DriverStatus Dispatch(std::int32_t* index, std::string* key, platform::Value* value);
    bool OptionAt(std::int32_t index, std::string* name, std::string* value) const;
    // Hands key and value to the caller's wrappers when the step succeeded; the step's status.
    static DriverStatus Finish(DriverStatus status, const std::string& key, const platform::Value& value, CCFString* outKey,
        CCFObject* outValue);
    static void Deliver(const std::string& key, const platform::Value& value, CCFString* outKey, CCFObject* outValue);

    CCUPSOptionParser* m_parser = nullptr;
};
