// The XML model's exception: an XML error code, the parser's code, the stream name and the text
// of the element being built.
#pragma once

#include <netsetup/core/EKLException.h>

class CKLXmlElement;

enum KL_XML_ERROR : int32_t {
    KL_XML_ERROR_VERSION = 1,
    KL_XML_ERROR_INDEX = 2,
    KL_XML_ERROR_NULL = 4,
    KL_XML_ERROR_PARSER = 5,
};

class EKLXmlException : public EKLException {
public:
    EKLXmlException(const char* logTag, const char* fileName, int line, int xmlErrorCode, int parserErrorCode,
                    const char* streamName, const CKLXmlElement* element);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;
    virtual int GetXmlErrorCode() const;
    virtual int GetParserErrorCode() const;
    virtual const CKLString& GetStreamName() const;
    virtual const CKLString& GetElementString() const;

    static const char* ParserErrorName(int code);

private:
    int32_t m_xmlErrorCode;
    int32_t m_parserErrorCode;
    CKLString m_streamName;
    CKLString m_elementString;
};
