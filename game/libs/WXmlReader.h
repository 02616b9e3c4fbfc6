// The key/value text table "strings.data": any preamble, a "|", then key|value| pairs, one a
// line. The texts of the achievements and other labels are looked up here by key.
//
//     WXmlReader::getInstance()->preload("strings.data");
//     std::string name = WXmlReader::getInstance()->getNodeTextByTagName("achievement_name_1");
#pragma once

#include <map>
#include <string>

class WXmlReader {
  public:
    using Table = std::map<std::string, std::string>;

    static WXmlReader* getInstance();

    // Replaces the table with the file's pairs (a missing file leaves only "" and " ").
    void preload(const std::string& filename);
    // "" for a key not in the table, which is then added with an empty value.
    std::string getNodeTextByTagName(const std::string& key);

    // The file's bytes up to the first NUL; "" when missing.
    static std::string getContentFile(const std::string& filename);
    static Table parseTable(const std::string& text);

  private:
    WXmlReader() = default;
    Table _table;
};
