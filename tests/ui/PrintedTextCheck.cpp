#include "ui/PrintedTextCheck.h"

#include <gtest/gtest.h>

#include <cmath>

void ExpectTextsApartOnThePage(const char* name, const std::vector<PrintedText>& printed)
{
    constexpr float kWidth = 800, kHeight = 600;
    for (size_t i = 0; i < printed.size(); ++i) {
        const PrintedText& a = printed[i];
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= kWidth && a.bottom <= kHeight)
            << name << ": \"" << a.text << "\" reaches outside the page (" << a.left << ", " << a.top << ") to ("
            << a.right << ", " << a.bottom << ")";
        for (size_t j = i + 1; j < printed.size(); ++j) {
            const PrintedText& b = printed[j];
            // Boxes that only touch (one pixel shared) do not overlap, nor does a text with its
            // drop shadow: the same text a pixel or two off.
            const bool shadow =
                a.text == b.text && std::abs(a.left - b.left) <= 2.0f && std::abs(a.top - b.top) <= 2.0f;
            const bool overlap = !shadow && a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 &&
                                 b.top < a.bottom - 1;
            EXPECT_FALSE(overlap) << name << ": \"" << a.text << "\" overlaps \"" << b.text << "\"";
        }
    }
}
