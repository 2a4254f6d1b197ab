#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kestrava {

/// Version numbers as the files store them ("1.04" read as a little-endian integer is "40.1").
constexpr std::int32_t kVersion104 = 0x312E3034;
constexpr std::int32_t kVersion103 = 0x312E3033;
constexpr std::int32_t kVersion102 = 0x312E3032;
constexpr std::int32_t kFormatTag = 4;

/// One saved chart setting of the account file header; an empty name marks a free entry.
struct ChartFavorite
{
    char name[80];
    std::int32_t columns;
    std::int32_t rows;
    std::int32_t dates;
    std::int32_t from;
    std::int32_t to;
    std::int32_t account;
    std::int32_t expense_mode;
    std::int32_t show_legend;
    std::int32_t chart_type;
    std::int32_t reserved;
};
static_assert(sizeof(ChartFavorite) == 120);

/// The account file header: database-wide options and the chart favourites.
struct AccountFileHeader
{
    static constexpr std::int32_t kMagic = 0x41434354; // "TCCA" on disk
    static constexpr std::size_t kSize = 3336;
    /// Versions "1.02" and "1.03" end before the favourites.
    static constexpr std::size_t kOldSize = 336;
    static constexpr int kFavoriteCount = 25;
    static constexpr int kPasswordSize = 35;

    std::int32_t magic;
    std::int32_t version;
    std::int32_t next_acc_no;
    std::int32_t format_tag;
    std::int32_t purged_before;
    std::int32_t archive_to;
    std::int32_t archived;
    char date_mode;
    std::uint8_t reserved1;
    char currency_char;
    std::uint8_t reserved2[3];
    char password[kPasswordSize];
    std::int8_t default_range_months;
    std::int8_t startup_schedule;
    std::int8_t backup_on_exit;
    std::int8_t ignore_overexpensed;
    std::uint8_t reserved3[263];
    ChartFavorite chart_favorites[kFavoriteCount];

    /// All bytes zero.
    static AccountFileHeader zeroed();
    /// The header of a new database, favourites included.
    static AccountFileHeader forNewDatabase();
    /// Empties the favourites and writes the eight defaults into the first entries.
    void setDefaultFavorites();
};

static_assert(sizeof(AccountFileHeader) == AccountFileHeader::kSize);
static_assert(std::is_trivially_copyable_v<AccountFileHeader>);
static_assert(offsetof(AccountFileHeader, date_mode) == 28);
static_assert(offsetof(AccountFileHeader, currency_char) == 30);
static_assert(offsetof(AccountFileHeader, password) == 34);
static_assert(offsetof(AccountFileHeader, default_range_months) == 69);
static_assert(offsetof(AccountFileHeader, ignore_overexpensed) == 72);
static_assert(offsetof(AccountFileHeader, chart_favorites) == AccountFileHeader::kOldSize);

/// The transaction file header.
struct TransactionFileHeader
{
    static constexpr std::int32_t kMagic = 0x54524E53; // "SNRT" on disk
    static constexpr std::size_t kSize = 36;

    std::int32_t magic = 0;
    std::int32_t version = 0;
    std::int32_t next_trn_no = 0;
    std::int32_t format_tag = 0;
    std::int32_t reserved[5] = {};
};
static_assert(sizeof(TransactionFileHeader) == TransactionFileHeader::kSize);
static_assert(std::is_trivially_copyable_v<TransactionFileHeader>);

/// The schedule file header.
struct ScheduleFileHeader
{
    static constexpr std::int32_t kMagic = 0x4155544F; // "OTUA" on disk
    static constexpr std::size_t kSize = 24;

    std::int32_t magic = 0;
    std::int32_t version = 0;
    std::uint8_t reserved[16] = {};
};
static_assert(sizeof(ScheduleFileHeader) == ScheduleFileHeader::kSize);

} // namespace kestrava
