#pragma once
// YMCA test: the workload (kpm/min) extrapolated to the maximal heart rate
// along the line of two stages, and VO2max (l/min) and energy (kcal/min) read
// from fixed piecewise-linear tables of that workload. Single precision.
#include <string>

class YMCACalc {
public:
    void SetPerson(int age, const std::string& sex, int maxHeartRate);
    // useStages2And3: the line runs through stages 2 and 3, else through 1 and 2.
    void SetStages(int rate1, int rate2, int rate3, float workload2, float workload3, bool useStages2And3);

    // l/min, or -1 for a degenerate line or a workload outside (300, 2100).
    float Calculate();
    // kcal/min at the workload of the last Calculate, or -1.
    float GetKcalPerMinute() const;
    // kpm/min, -1 when the line gives none.
    float GetMaxWorkload() const { return maxWorkload_; }
    // The last Calculate's stages gave a line that reaches the maximal heart rate.
    bool HasMaxWorkload() const { return hasMaxWorkload_; }
    // The first stage's workload, fixed by sex ("M": a man), kpm/min.
    static float FirstStageWorkload(const std::string& sex) { return sex == "M" ? 300.0f : 150.0f; }

private:
    float VO2FromWorkload(float workload) const;

    float workload1_ = 0, workload2_ = 0, workload3_ = 0;
    int rate1_ = 0, rate2_ = 0, rate3_ = 0;
    bool useStages2And3_ = false;
    float maxWorkload_ = 0;
    bool hasMaxWorkload_ = false;
    int maxHeartRate_ = 0;
    int age_ = 0;
    std::string sex_;
    float vo2max_ = 0;
};
