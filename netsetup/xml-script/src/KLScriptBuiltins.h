// The built-in functions scripts call by name, found once when a script is decoded.
#pragma once

struct KLScriptBuiltin;

// No built-in takes more arguments.
constexpr int kKLScriptBuiltinArguments = 3;

// The built-in of that name (compared exactly), or null.
const KLScriptBuiltin* KLScriptFindBuiltin(const char* name);
