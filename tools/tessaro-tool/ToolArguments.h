// The words after a command: positional words and "--name" options, some taking a value (a
// short option such as "-o" is one only where the command names it).
//
//     tool::ToolArguments args(arguments, {"--digest"}, {"--out"});
//     if (!args.ok() || args.positionals().size() != 1) { return usage(); }
//     std::string out = args.value("--out");
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tool {

class ToolArguments {
  public:
    ToolArguments(const std::vector<std::string>& words, const std::set<std::string>& flags,
                  const std::set<std::string>& valued);

    // False when an unknown option was given or an option lacks its value.
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }
    const std::vector<std::string>& positionals() const { return _positionals; }
    bool has(const std::string& option) const { return _options.count(option) != 0; }
    std::string value(const std::string& option) const;
    // True when `option` is not given (`out` keeps its default) or holds a whole number from
    // `low` to `high`, which goes into `out`.
    bool wholeNumber(const std::string& option, long low, long high, long& out) const;
    // A refused command line: what was wrong with the options, if that was it, then the usage.
    void explainRefusal(const char* command, const char* usage) const;

  private:
    std::vector<std::string> _positionals;
    std::map<std::string, std::string> _options;
    std::string _error;
};

}  // namespace tool
