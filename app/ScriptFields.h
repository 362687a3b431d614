#pragma once
// The game's shared fields as scripts reach them: `set` writes one, `expect
// state` compares one and `dump` lists them all. Every way a script names a
// field goes through here.
#include <nlohmann/json.hpp>
#include <string>

#include "app/ScriptWords.h"

class StaticFields;

namespace script {

// set FIELD VALUE...: "" when the values suit the field (or when there is no
// such field: the line reports that when it runs), else what is wrong.
std::string fieldValueError(const Args& a);
// Writes the field; the values were checked by fieldValueError.
std::string setField(StaticFields& fields, const Args& a);
// expect state NAME OP VALUE: "" when it holds, else what was found.
std::string expectField(StaticFields& fields, const Args& a);
// Every field by name, for the dump.
nlohmann::json fieldsJson(StaticFields& fields);

}  // namespace script
