#include "core/Scramble.h"

#include <array>

namespace kv {
namespace {

// The n-th character of a table is the substitute of code 34 + n. Each table is a
// permutation of the 92 codes, so decoding restores the text.
constexpr std::array<const char *, 4> Tables = {
    "e-JYvrGuR]<P0AmN`E6)98Q%>,ZW&bVc|SC}a3OF=4LikM#ByK1DtXH?h@Tlo2[x'*+f$7pU(g.5I{/wqs_z:;nd~^j\\",
    "$B&x9*(2]nP;sY_e/5#IK@gaFQywq`7~mkrfT3+:)JlVLHR^z}DAu=c1SC46>NEjWZ{8\\<thMb-v?[0'%XU|d.GpoO,i",
    nullptr,
    "+ma#y6}iZJk:P~d5BEWY.C-zGIu0/$bh7jfRn%^w\\H91ALXvS_TM2?;=FNU(,gopVK{s4rl<[@x)t*D3O8'&|Qe`c]>q",
};

constexpr int FirstCode = 35;
constexpr int LastCode = 126;

}  // namespace

QString Scramble(const QString &text, int direction, int table)
{
    if (direction != 0 && direction != 1)
        return text;
    const char *substitutes = table >= 0 && table < int(Tables.size()) ? Tables[table] : nullptr;
    if (!substitutes)
        return text;
    QString out = text;
    for (QChar &ch : out) {
        const int code = ch.unicode();
        if (direction == 0) {
            if (code >= FirstCode && code <= LastCode)
                ch = QLatin1Char(substitutes[code - FirstCode]);
        } else {
            for (int c = FirstCode; c <= LastCode; ++c) {
                if (substitutes[c - FirstCode] == code) {
                    ch = QLatin1Char(char(c));
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace kv
