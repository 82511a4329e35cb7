#pragma once
// What the items of the PWC settings dialog mean, by item index, whatever
// their texts say; 0 for no selection or an index outside the list.
namespace pwc_settings {

int TargetHeartRate(int itemIndex);
int IncreaseWatt(int itemIndex);
int StartWatt(int itemIndex);

// The chosen target, capped at the person's maximal heart rate.
inline int CappedTarget(int chosen, int maxHeartRate) { return maxHeartRate < chosen ? maxHeartRate : chosen; }

}  // namespace pwc_settings
