/*
 * Seeds a table of maximum heart rate, age and factor, and reads single rows back from it. The
 * constructor creates and fills the table where needed, before any Lookup can run. Lookup then
 * asks the database and not the built-in array, so in a file that already has the table its stored
 * rows count, and editing the array changes nothing there.
 */
#include "data/IxoHrFactorDataCtrl.h"

#include <iterator>

namespace {

struct HrFactorRow {
    int maxHr;
    int age;
    double factor;
};

// From 141 to 205 heart rate and age add up to 220 (180 goes with 40); from 206 on the age stays 1
// and only the factor rises.
constexpr HrFactorRow kBuiltInRows[] = {
    {141, 79, 0.58}, {142, 78, 0.59}, {143, 77, 0.59}, {144, 76, 0.60}, {145, 75, 0.60}, {146, 74, 0.61},
    {147, 73, 0.61}, {148, 72, 0.62}, {149, 71, 0.62}, {150, 70, 0.63}, {151, 69, 0.63}, {152, 68, 0.64},
    {153, 67, 0.64}, {154, 66, 0.65}, {155, 65, 0.65}, {156, 64, 0.66}, {157, 63, 0.66}, {158, 62, 0.67},
    {159, 61, 0.67}, {160, 60, 0.68}, {161, 59, 0.68}, {162, 58, 0.69}, {163, 57, 0.69}, {164, 56, 0.70},
    {165, 55, 0.71}, {166, 54, 0.71}, {167, 53, 0.72}, {168, 52, 0.73}, {169, 51, 0.74}, {170, 50, 0.75},
    {171, 49, 0.76}, {172, 48, 0.77}, {173, 47, 0.78}, {174, 46, 0.79}, {175, 45, 0.79}, {176, 44, 0.80},
    {177, 43, 0.81}, {178, 42, 0.82}, {179, 41, 0.83}, {180, 40, 0.84}, {181, 39, 0.85}, {182, 38, 0.85},
    {183, 37, 0.86}, {184, 36, 0.87}, {185, 35, 0.88}, {186, 34, 0.89}, {187, 33, 0.90}, {188, 32, 0.91},
    {189, 31, 0.92}, {190, 30, 0.93}, {191, 29, 0.94}, {192, 28, 0.94}, {193, 27, 0.95}, {194, 26, 0.96},
    {195, 25, 1.00}, {196, 24, 1.00}, {197, 23, 1.01}, {198, 22, 1.02}, {199, 21, 1.02}, {200, 20, 1.03},
    {201, 19, 1.03}, {202, 18, 1.04}, {203, 17, 1.04}, {204, 16, 1.05}, {205, 15, 1.05}, {206, 1, 1.06},
    {207, 1, 1.06},  {208, 1, 1.07},  {209, 1, 1.07},  {210, 1, 1.08},  {211, 1, 1.08},  {212, 1, 1.09},
    {213, 1, 1.09},  {214, 1, 1.10},  {215, 1, 1.10},  {216, 1, 1.11},  {217, 1, 1.11},  {218, 1, 1.12},
    {219, 1, 1.12},  {220, 1, 1.13},  {221, 1, 1.13},
};
// One row per heart rate from 141 to 221 makes 221 - 141 + 1 = 81; a dropped or doubled row stops
// the build.
static_assert(std::size(kBuiltInRows) == 81);

}  // namespace

CIxoHrFactorDataCtrl::CIxoHrFactorDataCtrl(CaIxoDatabase* db) : IxoDataCtrlBase(db) {
    // Only the answer 1 leads to creating and filling; on any other the table is left alone, so
    // existing rows are not inserted twice.
    if (db_->IsTableMissing(own_schema::kHrFactor.name) != 1) return;
    if (!CreateTable(own_schema::kHrFactor.create)) return;
    for (const HrFactorRow& row : kBuiltInRows) InsertRow(row.maxHr, row.age, row.factor);
}

bool CIxoHrFactorDataCtrl::InsertRow(int maxHr, int age, double factor) {
    return Write("INSERT INTO TesvalR60HrFactor (MaxHR, Age, Factor) values (?, ?, ?)", maxHr, age, factor);
}

bool CIxoHrFactorDataCtrl::Lookup(int& maxHr, int& age, double& factor) {
    SqliteStatement st(db_->GetHandle(), "SELECT * FROM TesvalR60HrFactor WHERE MaxHR = ?");
    if (!st.Prepared() || !st.BindInt(1, maxHr)) return false;
    // Results wait in locals until the loop has ended with SQLITE_DONE. With the built-in rows,
    // 180 gives age 40 and factor 0.84, while 230 matches no row and still returns true, with -1
    // and -1.0.
    int foundMaxHr = maxHr, foundAge = -1;
    double foundFactor = -1.0;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        foundMaxHr = st.ColumnInt(0);
        foundAge = st.ColumnInt(1);
        foundFactor = st.ColumnDouble(2);
    }
    if (rc != SQLITE_DONE) {
        db_->ShowLastError();
        return false;
    }
    maxHr = foundMaxHr;
    age = foundAge;
    factor = foundFactor;
    return true;
}
