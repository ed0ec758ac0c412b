// What a variant needs of the XML document it holds (type 18): copy, compare, load and print it.
//
// The documents themselves belong to the script library, which stands above this one; it sets the
// factory at start-up, and a variant makes the empty documents it enters through it.
#pragma once

#include <netsetup/core/CKLString.h>

class IKLStream;

class IKLVariantDocument {
public:
    using Factory = IKLVariantDocument* (*)();

    virtual ~IKLVariantDocument() = default;

    // Takes the whole of `other`, which is a document of the same library.
    virtual void AssignDocument(const IKLVariantDocument& other) = 0;
    virtual bool EqualsDocument(const IKLVariantDocument& other) const = 0;
    // Replaces the content with the document read from `stream`.
    virtual void Load(IKLStream& stream) = 0;
    // The document's text, as the variant's readers give it.
    virtual CKLString DocumentText() const = 0;

    static void SetFactory(Factory factory);
    // A new empty document; EKLInvalidCallException when no library has set the factory.
    static IKLVariantDocument* Create();
};
