// Forward declarations of the engine's XML and script classes.
#pragma once

class IKLXmlNode;
class CKLXmlAttribute;
class CKLXmlCharacterData;
class CKLXmlComment;
class CKLXmlDocument;
class CKLXmlElement;
class CKLXmlNamedNodeMap;
class CKLXmlNodeList;
class CKLXmlText;
class EKLXmlException;
class CKLScript;
class CKLScriptCollection;
class CKLScriptParams;
class IKLScriptExtendIF;
