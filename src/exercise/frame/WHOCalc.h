#pragma once
// Three-level test: the workload extrapolated to the maximal heart rate and the
// VO2max in ml/kg/min that it predicts. Single precision as the stored results.
class WHOCalc {
public:
    void SetPerson(int age, int maxHeartRate, float weightKg);
    // Heart rates in bpm and workloads in W at the end of levels 1 to 3.
    void SetLevels(int rate1, int rate2, int rate3, int power1, int power2, int power3);

    // ml/kg/min, or -1 when the inputs give no line or the result is not a number.
    float Calculate();
    // W, from the last Calculate.
    float GetMaxWorkload() const { return maxWorkload_; }

    // The VO2max in ml/kg/min that a maximal workload in W predicts; -1 without
    // a body weight or for a result that is not a number.
    static float VO2FromWorkload(float maxWorkload, float weightKg);

    // Whether a line of heart rate over workload with this step rises: a
    // slope above 0, and equal workloads with a rising heart rate. Only such
    // a line reaches the maximal heart rate beyond the levels; a falling or
    // flat one would put the maximal workload below them, or nowhere.
    static bool Rises(int workloadStep, int heartRateStep);
    // The three-level formula's step: from the mean of levels 1 and 2
    // (integer halves) to level 3.
    static int ThreeLevelStep(int first, int second, int third) { return third - (first + second) / 2; }

private:
    int age_ = 0;
    float weight_ = 0;
    int maxHeartRate_ = 0;
    int power1_ = 0, power2_ = 0, power3_ = 0;
    int rate1_ = 0, rate2_ = 0, rate3_ = 0;
    float maxWorkload_ = 0;
    float vo2max_ = 0;
};
