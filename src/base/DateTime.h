#pragma once
// Dates and times are doubles counting days since 30 Dec 1899 (0.5 = noon),
// the representation stored in every database column and settings value.

namespace DateTime {

constexpr double kUnixEpoch = 25569.0;  // 1 Jan 1970 00:00

struct Date { int year = 1899; int month = 12; int day = 30; };
struct Time { int hour = 0; int minute = 0; int second = 0; int millisecond = 0; };

bool IsValidDate(int year, int month, int day);
// A finite day number between 1 Jan 0001 and 31 Dec 9999; anything else (a wild
// value in another program's row) decodes as day 0 and formats as an empty text.
bool IsValidDayNumber(double value);
// 0 for an invalid date; use IsValidDate first where that matters.
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int minute, int second, int millisecond = 0);
Date DecodeDate(double value);
Time DecodeTime(double value);

// Local wall-clock time, as the program shows and stores it.
double Now();
double Today();
double FromUnixSeconds(double secondsSinceEpoch);
double ToUnixSeconds(double value);

// Whole years of age on a day; a birthday counts from the day itself,
// and 29 Feb birthdays count on 1 Mar in common years.
int AgeInYears(double birth, double on);

}  // namespace DateTime
