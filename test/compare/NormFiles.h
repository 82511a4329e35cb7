#pragma once
#include <string>

#include "exercise/frame/TestClassification.h"
#include "support/TempDir.h"

// Norm files whose limits a test can work out: limit k of age band b is
// first + 5k + b (men first 30, women 20, band 0 for ages 12-13, band 15 for
// 75-79); the process-wide tables come back afterwards.
class NormFiles {
public:
    NormFiles() : male_(TTestClassification::MaleNormTable), female_(TTestClassification::FemaleNormTable) {
        WriteLimits(30, 20);
    }
    ~NormFiles() {
        TTestClassification::MaleNormTable = male_;
        TTestClassification::FemaleNormTable = female_;
    }
    NormFiles(const NormFiles&) = delete;
    NormFiles& operator=(const NormFiles&) = delete;

    std::string Folder() const { return dir_.path(); }

    // Both files again, limit k of band b now first + 5k + b.
    void WriteLimits(int maleFirst, int femaleFirst) {
        Write("Male_class.num", maleFirst);
        Write("Female_class.num", femaleFirst);
    }

private:
    void Write(const char* name, int first) {
        std::string text;
        for (int limit = 0; limit < TTestClassification::kLimits; ++limit)
            for (int band = 0; band < TTestClassification::kBands; ++band)
                text += std::to_string(first + 5 * limit + band) + " ";
        WriteFileBytes(dir_.File(name), text);
    }

    TempDir dir_;
    TTestClassification::NormTable male_, female_;
};
