#include "exercise/frame/StoredTestAnalyze.h"

#include "base/DateTime.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ClassifyText.h"
#include "exercise/frame/TestClassification.h"

StoredTestAnalyze::StoredTestAnalyze(const CIxoBaseTest& record, std::string tableName, CIxoBDataManager& data)
    : created_(record.Created), tableName_(std::move(tableName)), data_(data) {
    Data = record.Data;
    BorgScale = record.BorgScale;
}

int StoredTestAnalyze::AgeAtTest(const CIxoBaseTest& record) {
    return record.Person ? DateTime::AgeInYears(record.Person->DateOfBirth, record.Created) : 0;
}

std::string StoredTestAnalyze::SexOf(const CIxoBaseTest& record) {
    return record.Person ? record.Person->Sex : std::string();
}

void StoredTestAnalyze::RunClassified() {
    Calculate();
    ApplyValidityRule();
    ClassText = ClassifyText(ClassNumber);
    LoadTags();
    LoadSignals();
}

void StoredTestAnalyze::RunUnclassified() {
    Calculate();
    LoadTags();
    LoadSignals();
}

void StoredTestAnalyze::Classify(int age, const std::string& sex, double vo2mlkgmin) {
    TTestClassification::LoadNormTables();
    TTestClassification classification;
    classification.SetPerson(age, sex);
    ClassNumber = classification.Classify(vo2mlkgmin);
    ClassText = std::to_string(ClassNumber);
    NormRowIsStandIn = !TTestClassification::HasPublishedRow(age);
}

bool StoredTestAnalyze::LoadTags() { return data_.GetTestTags(Tags, created_, tableName_); }

bool StoredTestAnalyze::LoadSignals() {
    Signals.clear();
    return data_.GetTestSignals(Signals, created_, tableName_);
}
