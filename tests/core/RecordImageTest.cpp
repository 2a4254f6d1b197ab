/*
 * Checks the byte image of an account and the reading of ISO dates. One record is filled, turned
 * into its image and probed at fixed little-endian offsets; the image is then read into a second
 * record. The date test compares parsed texts with seconds since 1970, GMT.
 */
#include "core/AccountRecord.h"
#include "core/Clock.h"
#include "core/Endian.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrava;

TEST(AccountRecordImage, FieldsLandAtTheirOffsetsAndRoundTrip)
{
    AccountRecord a;
    a.file_pos = 3336;
    a.acc_no = 7;
    a.open_date = 123456;
    a.close_date = 0;
    a.type = 'C';
    a.real_funds = 1;
    a.reconcile = 'Y';
    a.start_bal = 12.5;
    a.budget_amt = 40;
    a.last_check_no = 1001;
    a.budget_avg = -3.25;
    std::strcpy(a.name, "Checking");
    std::strcpy(a.acc_number, "12345678");

    const AccountRecord::Image image = a.toImage();
    EXPECT_EQ(readLE<std::int32_t>(&image[0]), 3336);
    EXPECT_EQ(readLE<std::int16_t>(&image[4]), 7);
    EXPECT_EQ(image[20], 'C');
    EXPECT_EQ(image[22], 'Y');
    EXPECT_EQ(readLE<double>(&image[24]), 12.5);
    EXPECT_EQ(readLE<std::int16_t>(&image[108]), 1001);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[124]), "Checking");
    EXPECT_EQ(readLE<double>(&image[150]), -3.25);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[158]), "12345678");
    for (std::size_t reserved : { 6u, 7u, 23u, 96u, 97u, 110u, 111u, 120u, 121u, 122u, 123u })
        EXPECT_EQ(image[reserved], 0) << "reserved byte " << reserved;

    const AccountRecord back = AccountRecord::fromImage(image);
    // Comparing images instead of single fields also covers open_date and budget_amt, which have
    // no offset check above: a value written to the image but lost in reading it would differ
    // here.
    EXPECT_EQ(back.toImage(), image);
    EXPECT_TRUE(back.trns.empty());
}

TEST(Clock, ReadsIsoDatesAsGmt)
{
    EXPECT_EQ(parseIsoDateTime("2005-06-10T12:00:00"), 1118404800);
    // A date alone means midnight, 43200 seconds before the noon above.
    EXPECT_EQ(parseIsoDateTime("2005-06-10"), 1118361600);
    EXPECT_EQ(parseIsoDateTime("2005-06-10 12:00"), 1118404800);
    EXPECT_EQ(parseIsoDateTime("1970-01-01T00:00:00"), 0);
    for (const char* bad : { "", "2005-13-01", "2005-02-30", "10-Jun-05", "2005-06-10T25:00", "2005-06-10Tx" })
        EXPECT_FALSE(parseIsoDateTime(bad).has_value()) << bad;
}
