// Base of the wrappers whose value is a property-list type, with reading and writing of property-list
// files.
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/DriverTypes.h>

class CCFString;
class CCFURL;
class CCFWriteStream;

class CCFPropertyList : public CCFObject {
public:
    // Reads the file as a property list (XML or binary) into this wrapper; -50 when it is not one (the
    // reader's message goes to `errorText` when given) and the stream's status when it cannot be opened.
    DriverStatus CreatePropertyList(const CCFURL& fileURL, EPropertyListMutability options,
        EPropertyListFormat* format, CCFString* errorText);
    DriverStatus CreatePropertyList(const CCFString& posixPath, EPropertyListMutability options,
        EPropertyListFormat* format, CCFString* errorText);
    // -50 when nothing was written; the writer's message goes to `errorText` when given.
    DriverStatus WriteToStream(CCFWriteStream& stream, EPropertyListFormat format, CCFString* errorText);
    // Writes a temporary file beside the target and renames it over the target, so a failed write keeps
    // what was there.
    DriverStatus WriteToFile(const CCFURL& fileURL, EPropertyListFormat format, CCFString* errorText);
    DriverStatus WriteToFile(const CCFString& posixPath, EPropertyListFormat format, CCFString* errorText);
};
