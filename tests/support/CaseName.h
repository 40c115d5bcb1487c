// Readable names for the cases of a parameterised test: the case's number,
// then the case as its PrintTo prints it, a minus sign before a digit
// spelt out and each run of other characters that may not stand in a
// test's name turned into one '_' (the number keeps two cases that print
// alike apart).  Pass CaseName() as the last argument of
// INSTANTIATE_TEST_SUITE_P.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name = std::to_string(info.index) + "_";
        const std::string printed = ::testing::PrintToString(info.param);
        for (size_t i = 0; i < printed.size(); i++) {
            const char ch = printed[i];
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
            else if (ch == '-' && i + 1 < printed.size() && std::isdigit(static_cast<unsigned char>(printed[i + 1])))
                name += "minus";
            else if (name.back() != '_')
                name += '_';
        }
        while (name.back() == '_') name.pop_back();
        return name;
    }
};
