// The root of the XML node classes.
#include <netsetup/xml-script/IKLXmlNode.h>

#include <netsetup/core/CKLStringStream.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNamedNodeMap.h>

// Gives the XML node classes their shared naming, tree, comparison and output code. The default
// accessors report no value, attributes or children, and the shared methods read a null list as a
// node that cannot have any. Child changes go through the list from GetChildNodes, while m_parent
// is kept here as a plain pointer that namespace lookup climbs.
IKLXmlNode::IKLXmlNode() : m_parent(nullptr), m_ownerDocument(nullptr), m_tag(nullptr) {}
IKLXmlNode::~IKLXmlNode() = default;

// Accepts null, so callers can pass on a pointer without testing it.
void IKLXmlNode::Destroy(IKLXmlNode* node)
{
    if (node)
        node->Destroy();
}

void IKLXmlNode::release()
{
    // An arena node only has its destructor run, because its memory was not obtained singly and
    // must not be given to delete. Either way the node must not be touched afterwards.
    if (m_inArena)
        this->~IKLXmlNode();
    else
        delete this;
}

CKLString IKLXmlNode::GetLocalName() const
{
    CKLString prefix, local;
    splitName(prefix, local);
    return local;
}

CKLString IKLXmlNode::GetPrefix() const
{
    CKLString prefix, local;
    splitName(prefix, local);
    return prefix;
}

// Splits at the first colon: "a:b:c" gives prefix "a" and local name "b:c". Without a colon the
// prefix is empty and the whole name is local.
void IKLXmlNode::splitName(CKLString& prefix, CKLString& localName) const
{
    CKLString name = GetNodeName();
    int colon = name.Find(':');
    if (colon < 0) {
        prefix = "";
        localName = name;
        return;
    }
    prefix = name.SubString(0, colon);
    localName = name.SubString(colon + 1);
}

void IKLXmlNode::SetPrefix(const char*) {}

// Looks for the declaration on this node and then on each ancestor, so the nearest one wins. A
// node "x:item" searches for "xmlns:x", an unprefixed one for "xmlns"; if none is found the result
// is empty.
CKLString IKLXmlNode::GetNamespaceURI() const
{
    CKLString prefix = GetPrefix();
    CKLString declaration("xmlns");
    if (prefix.GetLength() > 0) {
        declaration += ":";
        declaration += prefix;
    }
    for (const IKLXmlNode* node = this; node; node = node->GetParentNode()) {
        const CKLXmlNamedNodeMap* attributes = node->GetAttributes();
        // A node without attributes does not end the climb; the loop still moves on to its parent.
        if (!attributes)
            continue;
        if (IKLXmlNode* found = attributes->GetNamedItem(declaration))
            return found->GetNodeValue();
    }
    return CKLString();
}

const CKLString& IKLXmlNode::GetNodeValue() const
{
    // Static because a reference is returned and must stay valid after the call.
    static const CKLString none;
    return none;
}
void IKLXmlNode::SetNodeValue(const char*) {}
IKLXmlNode* IKLXmlNode::GetParentNode() const { return m_parent; }
CKLXmlDocument* IKLXmlNode::GetOwnerDocument() const { return m_ownerDocument; }
CKLXmlNamedNodeMap* IKLXmlNode::GetAttributes() { return nullptr; }
const CKLXmlNamedNodeMap* IKLXmlNode::GetAttributes() const { return nullptr; }
CKLXmlNodeList* IKLXmlNode::GetChildNodes() const { return nullptr; }

IKLXmlNode* IKLXmlNode::addChild(IKLXmlNode* child, bool atEnd)
{
    CKLXmlNodeList* children = GetChildNodes();
    if (!children)
        return nullptr;
    // Adding a node this list already holds would leave it there twice, to be destroyed twice.
    if (child && child->GetParentNode() == this && children->Contains(child))
        return child;
    // A null child skips this step and goes on to the list, whose own check raises the null error.
    if (child)
        child->setParentNode(this);
    return atEnd ? children->AppendChild(child) : children->PrependChild(child);
}

IKLXmlNode* IKLXmlNode::AppendChild(IKLXmlNode* child) { return addChild(child, true); }
IKLXmlNode* IKLXmlNode::PrependChild(IKLXmlNode* child) { return addChild(child, false); }

// Builds the name without changing the node: "x:item" with "y" gives "y:item", and with null or an
// empty prefix "item". The colon is added only for a non-empty prefix.
CKLString IKLXmlNode::withPrefix(const char* prefix) const
{
    CKLString wanted(prefix ? prefix : "");
    if (wanted == GetPrefix())
        return GetNodeName();
    CKLString name = wanted;
    if (wanted.GetLength() > 0)
        name += ":";
    name += GetLocalName();
    return name;
}

IKLXmlNode* IKLXmlNode::RemoveChild(IKLXmlNode* child)
{
    CKLXmlNodeList* children = GetChildNodes();
    return children ? children->RemoveChild(child) : nullptr;
}

IKLXmlNode* IKLXmlNode::ReplaceChild(IKLXmlNode* newChild, IKLXmlNode* oldChild)
{
    CKLXmlNodeList* children = GetChildNodes();
    if (!children)
        return nullptr;
    IKLXmlNode* replaced = children->ReplaceChild(newChild, oldChild);
    // The parent is set only once the list has found the old child; otherwise the new node would
    // point to a parent that does not hold it.
    if (replaced && newChild)
        newChild->setParentNode(this);
    return replaced;
}

// Compares type, name and value before the costlier walk through attributes and children, which
// recurses through the lists. Parent, owner document and tag do not count, so equal nodes may sit
// in different trees.
bool IKLXmlNode::Equals(const IKLXmlNode* other) const
{
    if (!other)
        return false;
    if (GetNodeType() != other->GetNodeType() || GetNodeName() != other->GetNodeName()
        || GetNodeValue() != other->GetNodeValue())
        return false;
    const CKLXmlNamedNodeMap* a = GetAttributes();
    const CKLXmlNamedNodeMap* b = other->GetAttributes();
    // A null list differs from an empty one; the contents are compared only when both exist.
    if ((a == nullptr) != (b == nullptr) || (a && !a->Equals(b)))
        return false;
    const CKLXmlNodeList* c = GetChildNodes();
    const CKLXmlNodeList* d = other->GetChildNodes();
    if ((c == nullptr) != (d == nullptr) || (c && !c->Equals(d)))
        return false;
    return true;
}

void* IKLXmlNode::GetTag() const { return m_tag; }
void IKLXmlNode::SetTag(void* tag) { m_tag = tag; }

CKLString IKLXmlNode::ToString(bool first) const
{
    CKLStringStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    // SaveNode is not const, hence the cast; were it to change the node, this method would break
    // its const promise.
    const_cast<IKLXmlNode*>(this)->SaveNode(stream, 0, first, false);
    CKLString text = stream.GetString();
    stream.Close();
    return text;
}

void IKLXmlNode::ToStream(IKLStream& stream, bool first) const
{
    // The stream is opened and closed here, so repeated calls cannot gather several nodes in one
    // open session.
    stream.Open(KL_OPEN_MODE_WRITE);
    const_cast<IKLXmlNode*>(this)->SaveNode(stream, 0, first, false);
    stream.Close();
}

void IKLXmlNode::setNodeName(const char*) {}
void IKLXmlNode::setParentNode(IKLXmlNode* parent) { m_parent = parent; }
void IKLXmlNode::setOwnerDocument(CKLXmlDocument* document) { m_ownerDocument = document; }
// Takes only the tag, as the same pointer and not a duplicate. Parent and owner document stay
// unset by this step, so a copy is not tied to the source's tree.
void IKLXmlNode::copy(const IKLXmlNode& other) { m_tag = other.m_tag; }

void IKLXmlNode::write(IKLStream& stream, const char* text)
{
    stream.Write(reinterpret_cast<const unsigned char*>(text), CKLString::StringLength(text));
}

void IKLXmlNode::write(IKLStream& stream, const CKLString& text)
{
    // Empty text makes no call to Write at all.
    if (text.GetLength() > 0)
        stream.Write(reinterpret_cast<const unsigned char*>(static_cast<const char*>(text)), text.GetLength());
}
