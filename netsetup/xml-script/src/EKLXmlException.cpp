// The XML model's exception.
#include <netsetup/xml-script/EKLXmlException.h>

#include <netsetup/xml-script/CKLXmlElement.h>

// Carries an XML failure as a general code and a parser code, with text for the stream and element
// concerned. The element is rendered to text during construction and no pointer to it is kept, so
// the exception can outlive it. ToTraceString later joins the parts that apply.
EKLXmlException::EKLXmlException(const char* logTag, const char* fileName, int line, int xmlErrorCode,
                                 int parserErrorCode, const char* streamName, const CKLXmlElement* element)
    : EKLException(logTag, fileName, line), m_xmlErrorCode(xmlErrorCode), m_parserErrorCode(parserErrorCode),
      m_streamName(streamName ? streamName : "")
{
    // With no element the string stays empty, which makes the trace leave that part out.
    if (element)
        m_elementString = element->ToString(false);
}

CKLString EKLXmlException::GetClassName() const { return CKLString("EKLXmlException"); }
int EKLXmlException::GetXmlErrorCode() const { return m_xmlErrorCode; }
int EKLXmlException::GetParserErrorCode() const { return m_parserErrorCode; }
const CKLString& EKLXmlException::GetStreamName() const { return m_streamName; }
const CKLString& EKLXmlException::GetElementString() const { return m_elementString; }

const char* EKLXmlException::ParserErrorName(int code)
{
    static const char* const names[] = {"PXP_NO_ERROR",
                                        "PXP_SYNTAX_ERROR",
                                        "PXP_ENCODING_DISAGREEMENT_ERROR",
                                        "PXP_INPUT_STREAM_ERROR",
                                        "PXP_NOT_SUPPORT_ENCODING_ERROR",
                                        "PXP_MEMORY_ALLOCATION_ERROR",
                                        "PXP_BUFFER_OVERFLOW_ERROR"};
    // The code is the index, so the order of the names is fixed and the limit 6 must grow with the
    // array. Code 2 gives PXP_ENCODING_DISAGREEMENT_ERROR; -1 and 7 give "Unknown".
    return code >= 0 && code <= 6 ? names[code] : "Unknown";
}

CKLString EKLXmlException::ToTraceString() const
{
    CKLString trace("EKLXmlException: Xml error code=");
    CKLString number;
    number.Int32ToString(m_xmlErrorCode);
    trace += number;
    // Other errors may carry a parser code of 0, as those of the node lists do, and would
    // otherwise be shown with a misleading PXP_NO_ERROR.
    if (m_xmlErrorCode == KL_XML_ERROR_PARSER) {
        trace += " : Parser error code=";
        number.Int32ToString(m_parserErrorCode);
        trace += number;
        trace += "(";
        trace += ParserErrorName(m_parserErrorCode);
        trace += ")";
    }
    if (m_streamName.GetLength() > 0) {
        trace += " : ";
        trace += m_streamName;
    }
    if (m_elementString.GetLength() > 0) {
        trace += " : ";
        trace += m_elementString;
    }
    return trace;
}
