/*
 * Checks the two kinds of password field: the salted verifier that store writes, and the older
 * plain text that matches still accepts. Both are compared without regard to case, and isVerifier
 * tells them apart by their form.
 */
#include "storage/PasswordVerifier.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestrava::test {
namespace {

    // Cheap costs keep the tests quick; the format does not depend on them.
    const PasswordVerifier verifier(Argon2Parameters { 1, 64, 1 });

    TEST(PasswordVerifierTest, StoresAVerifierThatIgnoresCase)
    {
        char field[PasswordVerifier::kFieldSize] = {};
        ASSERT_TRUE(verifier.store("Secret1", field));
        std::string stored(field);
        // Two characters of prefix and 32 more make 34; a terminator must follow them in the
        // field, since it is read as a string.
        EXPECT_EQ(stored.size(), 34u);
        EXPECT_EQ(stored.substr(0, 2), "$A");
        // Neither the typed nor the upper-case spelling may show up in the field.
        EXPECT_EQ(stored.find("Secret1"), std::string::npos);
        EXPECT_EQ(stored.find("SECRET1"), std::string::npos);
        EXPECT_TRUE(PasswordVerifier::isVerifier(stored));
        EXPECT_TRUE(verifier.matches("Secret1", field));
        EXPECT_TRUE(verifier.matches("secret1", field));
        EXPECT_FALSE(verifier.matches("Secret2", field));
        EXPECT_FALSE(verifier.matches("", field));
    }

    TEST(PasswordVerifierTest, SaltMakesEveryVerifierDifferent)
    {
        EXPECT_NE(verifier.make("same"), verifier.make("same"));
    }

    TEST(PasswordVerifierTest, EmptyPasswordClearsTheField)
    {
        // Starts out filled, so the test shows that storing an empty password removes an existing
        // one.
        char field[PasswordVerifier::kFieldSize] = "old";
        ASSERT_TRUE(verifier.store("", field));
        EXPECT_FALSE(PasswordVerifier::hasPassword(field));
    }

    TEST(PasswordVerifierTest, LegacyTextPasswordsAreAccepted)
    {
        char plain[PasswordVerifier::kFieldSize] = "Budget";
        char highBit[PasswordVerifier::kFieldSize] = {};
        const char* text = "KEY9";
        for (std::size_t i = 0; i < std::strlen(text); ++i)
            highBit[i] = char(text[i] | 0x80);
        EXPECT_FALSE(PasswordVerifier::isVerifier(plain));
        EXPECT_TRUE(verifier.matches("BUDGET", plain));
        EXPECT_TRUE(verifier.matches("budget", plain));
        // A matching prefix is not enough; the whole text must agree.
        EXPECT_FALSE(verifier.matches("budge", plain));
        EXPECT_TRUE(verifier.matches("key9", highBit));
        EXPECT_FALSE(verifier.matches("key8", highBit));
    }

    TEST(PasswordVerifierTest, TextThatOnlyLooksLikeAVerifierIsLegacyText)
    {
        EXPECT_FALSE(PasswordVerifier::isVerifier("$Ashort"));
        // Prefix and length are right here, 2 + 32, but '!' is not a character a verifier may
        // contain; with 'A' the same shape is accepted.
        EXPECT_FALSE(PasswordVerifier::isVerifier("$A" + std::string(32, '!')));
        EXPECT_TRUE(PasswordVerifier::isVerifier("$A" + std::string(32, 'A')));
    }

} // namespace
} // namespace kestrava::test
