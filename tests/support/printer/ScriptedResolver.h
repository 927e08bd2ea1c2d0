// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <map>
#include <string>

// A resolver of the test's own in the port layer's place while the object lives: a name it is
// told of points to a numeric address, after answering "try again" (EAI_AGAIN) as often as the
// test says; every other host goes to the system's resolver. It counts the lookups of each name.
class ScriptedResolver {
public:
    ScriptedResolver();
    ~ScriptedResolver();
    ScriptedResolver(const ScriptedResolver&) = delete;
    ScriptedResolver& operator=(const ScriptedResolver&) = delete;

    void point(const std::string& name, const std::string& address, unsigned temporaryFailures = 0);
    unsigned lookups(const std::string& name) const;

private:
    struct Name {
        std::string address;
        unsigned temporaryFailures = 0;
        unsigned lookups = 0;
    };
    std::map<std::string, Name> mNames;
};
