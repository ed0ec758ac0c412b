// Scripts run against a module instance: the target's properties, the constants, the parameters
// and methods of the instance and its direct sub-instances, and the controller's ExecScript.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/modules/CKLCMScriptExtend.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/xml-script/CKLScript.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptCompiler.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/EKLScriptException.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Sub and Deep share a module but sit at different depths, so a test can tell a lookup by module
// from one by instance, and a direct sub-instance from a deeper one.
const char* kMapping = R"(
<Const name="level" value="common"/>
<Module name="KLMDSock"><Const name="retry" value="7"/></Module>
<Instance name="Fn" module="KLMDProbe" method="Run">
  <Instance name="Sub" module="KLMDSock" method="Send">
    <Instance name="Deep" module="KLMDSock"/>
  </Instance>
</Instance>)";

// Several functions pass too few or too many arguments on purpose. They compile, because the
// argument count of a host function is checked only when the call runs.
const char* kScripts = R"(
void SetOne() { SetConst("k"); }
void SetCommon() { SetConst("k", "common"); }
void SetInstance() { SetConst("k", "instance", "Fn.Sub"); }
void SetModule() { SetConst("k", "module", "", "KLMDSock"); }
void SetPrefixed() { Any.Thing.SetConst("k", "prefixed"); }
void SetEmptyName() { SetConst("", "x"); }
string Get(string name, string instance, string module) { return GetConst(name, instance, module); }
string GetByInstance(string name, string instance) { return GetConst(name, instance); }
void GetNone() { GetConst(); }
object ReadParam(string name) { return GetParameter(name); }
object ReadSubParam(string name) { return Sub.GetParameter(name); }
object ReadDeepParam(string name) { return Deep.GetParameter(name); }
void WriteSubParam(string name, int value) { Sub.SetParameter(name, value); }
void WriteThree() { Nobody.SetParameter("a", 1, 2); }
void WriteOne() { SetParameter("a"); }
int WriteThenChange() { int v; v = 5; SetParameter("kept", v); v = 6; return v; }
void WriteProperty() { SetParameter("copied", Properties.a.b); Properties.a.b = 99; }
void CallSub(string method) { Sub.CallMethod(method); }
void CallTwo() { Sub.CallMethod("a", "b"); }
void CallNobody() { Nobody.CallMethod("Go"); }
bool Exists(string path) { return IsPropertyExist(path); }
void ExistsNone() { IsPropertyExist(); }
object ReadB() { return Properties.a.b; }
void WriteB(int value) { Properties.a.b = value; }
object ReadWhole() { return Properties; }
object ReadMissing() { return Properties.a.zz; }
void Unknown() { Frobnicate(1); }
)";

CKLVariant text(const char* value)
{
    CKLVariant v;
    v.Set(CKLString(value));
    return v;
}

CKLVariant number(int value)
{
    CKLVariant v;
    v.Set(value);
    return v;
}

// Copies the text into a std::string, so a result taken from a temporary stays usable.
std::string str(const CKLString& value) { return static_cast<const char*>(value); }

// A started framework with the mapping above, a target whose tree holds a.b = 42, the chain of
// "Fn" built for it and the scripts above compiled with the engine's compiler.
struct ScriptHost : Framework {
    CKLScriptCollection scripts;
    CKLTarget* target = nullptr;
    CKLModuleInstance* root = nullptr;

    // The base Framework is started with the mapping first, because the body needs its api and
    // controller.
    ScriptHost() : Framework(kMapping)
    {
        CKLMemoryStream source;
        source.Open(KL_OPEN_MODE_WRITE);
        // The length leaves out the terminating zero, so the compiler sees nothing but script
        // text.
        source.Write(reinterpret_cast<const unsigned char*>(kScripts), static_cast<int>(strlen(kScripts)));
        // The stream is closed after writing and before it is handed to the compiler as input.
        source.Close();
        CKLScriptCompiler().Compile("extend.scr", source, scripts);
        target = api.CreateTarget();
        target->GetRootProperty()->PathToProperty("a.b", true)->Set(42);
        root = controller.CreateModuleInstance(target, "Fn", nullptr);
    }
    // The chain is destroyed before the target, so the target has no instance left to stop. Both
    // go before the base Framework is torn down.
    ~ScriptHost()
    {
        root->Destroy();
        target->Destroy(false);
    }
    CKLModuleInstance* sub() { return root->GetFirstSubInstance(); }
    // Runs `function` with the extension bound to the root instance (and `boundTarget`).
    CKLVariant run(const char* function, std::vector<CKLVariant> args = {}, bool withTarget = true)
    {
        // The extension is what connects a script to the engine: it gets the controller, the
        // instance, that instance's parameters and the target. Passing withTarget as false leaves
        // the target null.
        CKLCMScriptExtend extension(&controller, root, root->GetParams(), withTarget ? target : nullptr);
        CKLScriptParams params;
        for (const CKLVariant& a : args)
            *params.Add() = a;
        scripts.GetAt(function)->ExecScript(params, scripts, &extension, nullptr);
        // The result is returned by value, because params, which holds it, ends with this
        // function.
        return *params.GetReturn();
    }
    // The script error code that `function` ends with, or 0.
    int error(const char* function, std::vector<CKLVariant> args = {})
    {
        // Only script exceptions are turned into a code. Any other exception type passes through
        // and fails the test.
        try {
            run(function, std::move(args));
        } catch (EKLScriptException* e) {
            int code = e->GetScriptErrorCode();
            e->Destroy();
            return code;
        }
        return 0;
    }
};

} // namespace

TEST(KLScriptExtend, SetConstFilesTheValueInTheScopeItsArgumentsName)
{
    // module and instance name the scope where the value is expected. Both null means the common
    // scope.
    struct Case {
        const char* function;
        const char* module;
        const char* instance;
    } cases[] = {
        {"SetCommon", nullptr, nullptr},
        {"SetInstance", nullptr, "Fn.Sub"},
        {"SetModule", "KLMDSock", nullptr},
        {"SetPrefixed", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // A fresh host for each case keeps a constant set by an earlier case from answering a
        // later lookup.
        ScriptHost host;
        host.run(c.function);
        // Only the scope written holds it: a lookup naming nothing else reaches just that key.
        CKLString value("<none>");
        EXPECT_TRUE(host.controller.GetConst("k", value, c.module, c.instance));
        // A value written to a narrower scope must not show up in the common one.
        if (c.module || c.instance) {
            CKLString common("<none>");
            EXPECT_FALSE(host.controller.GetConst("k", common, nullptr, nullptr));
        }
        // Fn.Sub is mapped to KLMDSock, yet a value filed for the instance is not visible through
        // its module.
        if (c.instance) {
            CKLString module("<none>");
            EXPECT_FALSE(host.controller.GetConst("k", module, "KLMDSock", nullptr));
        }
    }
    ScriptHost host;
    EXPECT_EQ(host.error("SetOne"), EKLScriptException::PARAMS_COUNT_ERROR);
    // The store refuses an empty name; the interpreter reports a host's engine exception as its own.
    EXPECT_EQ(host.error("SetEmptyName"), EKLScriptException::UNEXPECTED_ERROR);
}

TEST(KLScriptExtend, GetConstSearchesInstanceModuleAndCommonScopes)
{
    ScriptHost host;
    // The same name is filed in two scopes with different values, so the text that comes back
    // shows which scope answered.
    host.controller.SetConst("k", "instance", nullptr, "Fn.Sub");
    host.controller.SetConst("k", "module", "KLMDSock", nullptr);
    // The instance scope is empty for Fn.Other, so the search falls through to the module, and
    // with both names empty only the common scope is left.
    EXPECT_EQ(str(host.run("Get", {text("k"), text("Fn.Sub"), text("")}).ToString("")), "instance");
    EXPECT_EQ(str(host.run("Get", {text("k"), text("Fn.Other"), text("KLMDSock")}).ToString("")), "module");
    EXPECT_EQ(str(host.run("Get", {text("level"), text(""), text("")}).ToString("")), "common");
    // Only an instance name: its mapping module's definition constant answers.
    EXPECT_EQ(str(host.run("GetByInstance", {text("retry"), text("Fn.Sub")}).ToString("")), "7");

    // A constant found nowhere gives a string of length zero, not an empty variant, so the default
    // x is not used.
    CKLVariant none = host.run("Get", {text("nowhere"), text(""), text("")});
    EXPECT_EQ(none.GetValueType(), KL_VT_STRING);
    EXPECT_EQ(str(none.ToString("x")), "");
    EXPECT_EQ(host.error("GetNone"), EKLScriptException::PARAMS_COUNT_ERROR);
}

TEST(KLScriptExtend, ParametersOfTheInstanceAndItsDirectSubInstances)
{
    ScriptHost host;
    // Reading an unknown parameter yields an empty variant and does not create the parameter,
    // which the lookup without creation confirms.
    EXPECT_EQ(host.run("ReadParam", {text("never")}).GetValueType(), KL_VT_EMPTY);
    EXPECT_EQ(host.root->GetParams()->GetParam("never", false), nullptr);

    // The name in front of the dot selects a sub-instance by its local name, Sub, not by the full
    // Fn.Sub.
    host.run("WriteSubParam", {text("speed"), number(3)});
    CKLModuleParam* written = host.sub()->GetParams()->GetParam("speed", false);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->ToInt(0), 3);
    EXPECT_EQ(host.run("ReadSubParam", {text("speed")}).ToInt(0), 3);
    // Each instance has its own parameters: speed was written to Sub, so the root still knows
    // nothing of it.
    EXPECT_EQ(host.run("ReadParam", {text("speed")}).GetValueType(), KL_VT_EMPTY);

    // "Deep" lies below "Sub": no direct sub-instance has that local name.
    EXPECT_EQ(host.error("ReadDeepParam", {text("speed")}), EKLScriptException::NULL_OBJECT_ERROR);
    // The count is checked before the object name.
    EXPECT_EQ(host.error("WriteThree"), EKLScriptException::PARAMS_COUNT_ERROR);
    EXPECT_EQ(host.error("WriteOne"), EKLScriptException::PARAMS_COUNT_ERROR);
}

TEST(KLScriptExtend, SetParameterStoresTheValueAReferenceStandsForAtTheCall)
{
    ScriptHost host;
    // The variable goes from 5 to 6 after the call. The script returns 6 but the parameter keeps
    // 5, so what was stored is the value and not a reference to the variable.
    EXPECT_EQ(host.run("WriteThenChange").ToInt(0), 6);
    EXPECT_EQ(host.root->GetParams()->GetParam("kept", false)->ToInt(0), 5);

    // The script copies a.b while it is 42 and then sets the node to 99. A stored reference to the
    // node would read 99 here.
    host.run("WriteProperty");
    CKLModuleParam* copied = host.root->GetParams()->GetParam("copied", false);
    // The type is checked as well, since a parameter still holding a reference could convert to
    // the right number.
    EXPECT_EQ(copied->GetValueType(), KL_VT_INT);
    EXPECT_EQ(copied->ToInt(0), 42);
    EXPECT_EQ(host.target->GetRootProperty()->PathToProperty("a.b", false)->ToInt(0), 99);
}

TEST(KLScriptExtend, CallMethodRunsTheNamedSubInstancesMethod)
{
    ScriptHost host;
    host.run("CallSub", {text("Refresh")});
    // The module logs the call, so a count of one shows that it was reached and not called twice.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "call Refresh"), 1);
    // The mapping gave Sub the method Send. Calling another method by name replaces the method
    // name in the parameters.
    EXPECT_EQ(str(host.sub()->GetParams()->GetMethodName()), "Refresh");
    EXPECT_EQ(host.error("CallTwo"), EKLScriptException::PARAMS_COUNT_ERROR);
    EXPECT_EQ(host.error("CallNobody"), EKLScriptException::NULL_OBJECT_ERROR);

    // A stopped instance refuses; the interpreter reports that as its own unexpected error.
    host.sub()->Stop();
    EXPECT_EQ(host.error("CallSub", {text("Again")}), EKLScriptException::UNEXPECTED_ERROR);
    // The refusal comes before the module is reached, so nothing was logged.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "call Again"), 0);
}

TEST(KLScriptExtend, IsPropertyExistWalksThePathWithoutCreating)
{
    // The accepted forms are those of PathToProperty: one trailing dot is allowed, while an empty
    // path, a leading dot and a doubled dot are not.
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {
        {"a.b", true}, {"a.b.", true}, {"a", true}, {"", false}, {".a.b", false}, {"a..b", false}, {"a.x", false},
    };
    ScriptHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The default passed is the opposite of the expected answer, so a result that is not a
        // boolean fails the check.
        EXPECT_EQ(host.run("Exists", {text(c.path)}).ToBoolean(!c.exists), c.exists);
    }
    EXPECT_EQ(host.target->GetRootProperty()->PathToProperty("a.x", false), nullptr);
    // Without a target there is no tree, and the answer is false even for a path that exists in
    // the target, not an error.
    EXPECT_FALSE(host.run("Exists", {text("a.b")}, false).ToBoolean(true));
    EXPECT_EQ(host.error("ExistsNone"), EKLScriptException::PARAMS_COUNT_ERROR);
}

TEST(KLScriptExtend, PropertiesReadAndWriteTheTargetsTree)
{
    ScriptHost host;
    EXPECT_EQ(host.run("ReadB").ToInt(0), 42);
    host.run("WriteB", {number(7)});
    EXPECT_EQ(host.target->GetRootProperty()->PathToProperty("a.b", false)->ToInt(0), 7);

    // Properties on its own is not a value. A script has to name a node below it, and a missing
    // node gives the same error.
    EXPECT_EQ(host.error("ReadWhole"), EKLScriptException::NO_VARIABLE_ERROR);
    EXPECT_EQ(host.error("ReadMissing"), EKLScriptException::NO_VARIABLE_ERROR);
    // The failed read must not have created the node, or a second read would succeed.
    EXPECT_EQ(host.target->GetRootProperty()->PathToProperty("a.zz", false), nullptr);
    EXPECT_EQ(host.error("Unknown"), EKLScriptException::NO_FUNCTION_ERROR);
}

TEST(KLScriptExtend, ToTraceStringShowsTheTargetsTree)
{
    ScriptHost host;
    // The extension is used directly here, without a script: with a target the trace holds the
    // value 42 of a.b, and without one it is empty.
    CKLCMScriptExtend bound(&host.controller, host.root, host.root->GetParams(), host.target);
    EXPECT_NE(str(bound.ToTraceString()).find("42"), std::string::npos);
    CKLCMScriptExtend unbound(&host.controller, host.root, host.root->GetParams(), nullptr);
    EXPECT_EQ(str(unbound.ToTraceString()), "");
}

TEST(KLModuleControllerScripts, ExecScriptRunsTheDefinitionsScriptAgainstTheInstance)
{
    // The scripts come from a definition file this time and are reached through the controller, so
    // no extension or script collection is set up by hand.
    DefinitionFolder files{{
        {"ModuleMapping.xml", R"(<ModuleMapping><Instance name="Fn" module="KLMDTest"/></ModuleMapping>)"},
        {"run.scr", "bool Mark(int v) { Properties.mark = v; SetParameter(\"seen\", v); return v > 1; }\n"
                    "void Nothing() { }\n"
                    "bool Broken() { return missing; }\n"},
    }};
    CKLCMApiConfig config;
    files.Configure(config);
    std::vector<std::string> log;
    CKLCMApi api;
    api.AddModuleStaticLibrary("KLMDTest", new RecordingModule(log, "test"));
    api.Initialize(&config, nullptr);
    CKLModuleController& controller = *api.getModuleController();
    CKLTarget* target = api.CreateTarget();
    // Assignments keep a node's type, so the node starts as a number.
    target->GetRootProperty()->PathToProperty("mark", true)->Set(0);
    CKLModuleInstance* root = controller.CreateModuleInstance(target, "Fn", nullptr);
    ASSERT_NE(root, nullptr);

    CKLScriptParams args;
    args.Add()->Set(5);
    // ExecScript hands back the script's own boolean. With 5 the script sets both the property and
    // the parameter and answers 5 > 1, which is true.
    EXPECT_TRUE(controller.ExecScript("Mark", root, root->GetParams(), &args));
    EXPECT_EQ(target->GetRootProperty()->PathToProperty("mark", false)->ToInt(0), 5);
    EXPECT_EQ(root->GetParams()->GetParam("seen", false)->ToInt(0), 5);
    // The script's return value is not left in the caller's params; only the boolean answer comes
    // back.
    EXPECT_EQ(args.GetReturn()->GetValueType(), KL_VT_EMPTY);

    // With 1 the script runs just as well, but 1 > 1 is false. A false answer therefore does not
    // always mean that the script failed.
    args.GetAt(0)->Set(1);
    EXPECT_FALSE(controller.ExecScript("Mark", root, root->GetParams(), &args));
    // No script name, whether empty or null, means there is nothing to run and counts as success.
    // A name that is not found does not.
    EXPECT_TRUE(controller.ExecScript("", root, root->GetParams(), nullptr));
    EXPECT_TRUE(controller.ExecScript(nullptr, root, root->GetParams(), nullptr));
    EXPECT_FALSE(controller.ExecScript("Absent", root, root->GetParams(), nullptr));
    // This script exists and runs, but it returns nothing, which is not taken as true.
    EXPECT_FALSE(controller.ExecScript("Nothing", root, root->GetParams(), nullptr));
    // The script's own failure is the answer false, not an exception.
    EXPECT_FALSE(controller.ExecScript("Broken", root, root->GetParams(), nullptr));

    // The instance goes before its target, and both before the api that made them is terminated.
    root->Destroy();
    target->Destroy(false);
    api.Terminate();
}

TEST(KLModuleControllerScripts, AStartScriptCallingItsOwnInstanceEndsAtTheNestingBound)
{
    // A loop made on purpose: starting Self runs the script Again, which calls Run on the same
    // instance, which runs the start script once more.
    DefinitionFolder files{{
        {"ModuleMapping.xml",
         R"(<ModuleMapping><Instance name="Self" module="KLMDTest" method="Run" onStartMethod="Again"/></ModuleMapping>)"},
        {"again.scr", "void Again() { CallMethod(\"Run\"); }\n"},
    }};
    CKLCMApiConfig config;
    files.Configure(config);
    std::vector<std::string> log;
    CKLCMApi api;
    api.AddModuleStaticLibrary("KLMDTest", new RecordingModule(log, "test"));
    api.Initialize(&config, nullptr);
    // The call has to come back by itself. The nesting limit ends the recursion, and no exception
    // may reach the test.
    api.getModuleController()->ExecFunction(nullptr, "Self", "Self", nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
    // Each nested script can make one call, and one more comes from ExecFunction itself, hence the
    // limit plus one. The lower bound shows that the module was reached at all.
    long calls = std::count(log.begin(), log.end(), "call Run");
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, CKLScript::kMaxNesting + 1);
    api.Terminate();
}
