/*
 * Reads a bar-separated text file into a map and answers lookups from it; preload has to run
 * before getNodeTextByTagName can find any text.
 */
#include "game/libs/WXmlReader.h"

#include "game/libs/WFile.h"

WXmlReader* WXmlReader::getInstance() {
    static WXmlReader instance;
    return &instance;
}

void WXmlReader::preload(const std::string& filename) {
    _table = parseTable(getContentFile(filename));
}

std::string WXmlReader::getNodeTextByTagName(const std::string& key) {
    return _table[key];
}

std::string WXmlReader::getContentFile(const std::string& filename) {
    std::string text = WFile::getContentFile(filename);
    return text.substr(0, text.find('\0'));
}

WXmlReader::Table WXmlReader::parseTable(const std::string& text) {
    Table table;
    std::string key;
    std::string value;
    bool readingKey = true;
    // Line breaks that end a pair are layout, not the start of the next key.
    bool afterValue = false;
    const std::size_t bar = text.find('|');
    // Without a bar the loop does not run, and just the two blank keys remain.
    for (std::size_t i = bar == std::string::npos ? text.size() : bar + 1; i < text.size(); ++i) {
        const char c = text[i];
        // Only breaks right after a closed pair are skipped; those inside a value stay.
        if (afterValue && (c == '\r' || c == '\n')) {
            continue;
        }
        afterValue = false;
        if (c != '|') {
            (readingKey ? key : value) += c;
        } else if (readingKey) {
            readingKey = false;
        } else {
            table[key] = value;
            key.clear();
            value.clear();
            readingKey = true;
            afterValue = true;
        }
    }
    // Stores a last value with no closing bar: "v|a|1|\nb|2" gives a = 1 and b = 2.
    table[key] = value;
    table[""] = "";
    table[" "] = "";
    return table;
}
