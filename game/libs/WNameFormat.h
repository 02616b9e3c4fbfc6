// WNameFormat: fills a printf-style picture name pattern that holds one integer
// ("number/num_%d.png", "fx/spark_%02d.png"). A pattern with no integer conversion, more than
// one, or any other conversion gives the empty text, so a bad pattern from data can never
// read arguments that are not there.
//
//     std::string name = WNameFormat::fill("fx/spark_%02d.png", 7);   // "fx/spark_07.png"
#pragma once

#include <string>

class WNameFormat {
  public:
    static std::string fill(const std::string& pattern, int value);
};
