// The module framework's host extension of scripts.
#include <netsetup/modules/CKLCMScriptExtend.h>

#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/EKLScriptException.h>

namespace {

const char* const kTag = "KLCMApi";
const char* const kFile = "KLCMScriptExtend";

[[noreturn]] void raise(EKLScriptException::KL_SCRIPT_ERROR code)
{
    throw new EKLScriptException(kTag, kFile, __LINE__, code, "", 0);
}

// The argument count of a call: below `least`, or above `most` when `most` is not negative, is
// the script's fault.
void requireArguments(const CKLScriptParams& params, int least, int most)
{
    int count = params.GetCount();
    if (count < least || (most >= 0 && count > most))
        raise(EKLScriptException::PARAMS_COUNT_ERROR);
}

// The text of an argument, empty when the script passed fewer.
CKLString argumentText(const CKLScriptParams& params, int index)
{
    if (index >= params.GetCount())
        return CKLString();
    CKLString text = params.GetAt(index)->ToString("");
    if (text.GetCharset() != KL_CHARSET_UTF8)
        text = text.Convert(KL_CHARSET_UTF8, true);
    return text;
}

// The value an argument stands for, with its modified flag. The script's storage ends with the
// run while a parameter outlives it, so a reference to a variable or a property is followed now.
CKLVariant resolvedValue(const CKLVariant& argument)
{
    const CKLVariant* at = &argument;
    // The interpreter passes one level; the bound keeps a cycle of references from spinning.
    for (int hops = 0; at && at->GetValueType() == KL_VT_VARIANTPTR && hops < 16; ++hops)
        at = at->GetVariantPtr();
    CKLVariant value;
    if (!at || at->GetValueType() == KL_VT_VARIANTPTR)
        return value;
    if (at->GetValueType() != KL_VT_OBJECTIF)
        value.Copy(*at, true);
    else if (IKLVariantObjectIF* object = at->GetObjectIF())
        object->ToVariant(value);
    return value;
}

CKLCMScriptExtend& self(IKLScriptExtendIF* extension)
{
    return *static_cast<CKLCMScriptExtend*>(extension);
}

CKLModuleInstance& requireInstance(IKLScriptExtendIF* extension, CKLString& object)
{
    CKLModuleInstance* instance = self(extension).objectNameToInstance(object);
    if (!instance)
        raise(EKLScriptException::NULL_OBJECT_ERROR);
    return *instance;
}

} // namespace

CKLCMScriptExtend::CKLCMScriptExtend(CKLModuleController* controller, CKLModuleInstance* instance,
                                     CKLModuleParamCollection* params, CKLTarget* target)
    : IKLScriptExtendIF(nullptr, nullptr), m_controller(controller), m_instance(instance), m_params(params),
      m_target(target)
{
    KL_TRY
    {
        m_valueGetters[CKLString("Properties")] = &CKLCMScriptExtend::getValueProperties;
        m_functions[CKLString("SetConst")] = &CKLCMScriptExtend::execSetConst;
        m_functions[CKLString("GetConst")] = &CKLCMScriptExtend::execGetConst;
        m_functions[CKLString("SetParameter")] = &CKLCMScriptExtend::execSetParameter;
        m_functions[CKLString("GetParameter")] = &CKLCMScriptExtend::execGetParameter;
        m_functions[CKLString("CallMethod")] = &CKLCMScriptExtend::execCallMethod;
        m_functions[CKLString("IsPropertyExist")] = &CKLCMScriptExtend::execIsPropertyExist;
    }
    KL_TRANSLATE(kTag, kFile)
}

CKLCMScriptExtend::~CKLCMScriptExtend() = default;

CKLString CKLCMScriptExtend::ToTraceString()
{
    if (!m_target)
        return CKLString();
    return m_target->ToTraceStringProperties(nullptr);
}

CKLModuleInstance* CKLCMScriptExtend::objectNameToInstance(CKLString& name)
{
    KL_TRY
    {
        if (!m_instance)
            return nullptr;
        if (name.GetLength() == 0)
            return m_instance;
        for (CKLModuleInstanceIterator it = m_instance->Iterator(); !it.IsDone(); it.Next()) {
            CKLModuleInstance* sub = it.Current();
            CKLModInstanceInfo* info = sub ? sub->GetInstanceInfo() : nullptr;
            if (info && info->GetLocalName().Compare(name) == 0)
                return sub;
        }
        return nullptr;
    }
    KL_TRANSLATE(kTag, kFile)
}

IKLVariantObjectIF* CKLCMScriptExtend::getValueProperties(IKLScriptExtendIF* extension, CKLString&, CKLString& path)
{
    KL_TRY
    {
        CKLTarget* target = self(extension).m_target;
        if (!target)
            return nullptr;
        CKLProperty* root = target->GetRootProperty();
        return root ? root->PathToProperty(path, false) : nullptr;
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLCMScriptExtend::execSetConst(IKLScriptExtendIF* extension, CKLString&, CKLScriptParams& params, void*)
{
    KL_TRY
    {
        requireArguments(params, 2, -1);
        CKLString name = argumentText(params, 0);
        CKLString value = argumentText(params, 1);
        CKLString instance = argumentText(params, 2);
        CKLString module = argumentText(params, 3);
        self(extension).m_controller->SetConst(name, value, module, instance);
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLCMScriptExtend::execGetConst(IKLScriptExtendIF* extension, CKLString&, CKLScriptParams& params, void*)
{
    KL_TRY
    {
        requireArguments(params, 1, -1);
        CKLString name = argumentText(params, 0);
        CKLString instance = argumentText(params, 1);
        CKLString module = argumentText(params, 2);
        CKLString value;
        self(extension).m_controller->GetConst(name, value, module, instance);
        CKLVariant result;
        result.Set(value);
        params.SetReturn(result);
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLCMScriptExtend::execSetParameter(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params,
                                         void*)
{
    KL_TRY
    {
        requireArguments(params, 2, 2);
        CKLModuleInstance& instance = requireInstance(extension, object);
        CKLString name = argumentText(params, 0);
        CKLModuleParam* param = instance.GetParams()->GetParam(name, true);
        param->Copy(resolvedValue(*params.GetAt(1)), true);
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLCMScriptExtend::execGetParameter(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params,
                                         void*)
{
    KL_TRY
    {
        requireArguments(params, 1, 1);
        CKLModuleInstance& instance = requireInstance(extension, object);
        CKLString name = argumentText(params, 0);
        if (CKLModuleParam* param = instance.GetParams()->GetParam(name, false))
            params.SetReturn(*param);
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLCMScriptExtend::execCallMethod(IKLScriptExtendIF* extension, CKLString& object, CKLScriptParams& params,
                                       void*)
{
    KL_TRY
    {
        requireArguments(params, 1, 1);
        CKLModuleInstance& instance = requireInstance(extension, object);
        CKLString method = argumentText(params, 0);
        instance.GetParams()->SetMethodName(method);
        instance.CallMethod();
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLCMScriptExtend::execIsPropertyExist(IKLScriptExtendIF* extension, CKLString&, CKLScriptParams& params, void*)
{
    KL_TRY
    {
        requireArguments(params, 1, 1);
        CKLString path = argumentText(params, 0);
        CKLString empty;
        CKLVariant result;
        result.Set(getValueProperties(extension, empty, path) != nullptr);
        params.SetReturn(result);
    }
    KL_TRANSLATE(kTag, kFile)
}
