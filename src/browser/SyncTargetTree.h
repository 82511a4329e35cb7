#pragma once
// What the synchronisation dialog shows of its target database: the file,
// its groups, their persons and each person's stored tests by creation time.
#include <string>
#include <vector>

class CIxoBDataManager;

// Pictures of the target tree's nodes.
namespace SyncTreeImage {
constexpr int kDatabase = 1;
constexpr int kGroup = 2;
constexpr int kFemale = 3;
constexpr int kMale = 4;
// The tests of Astrand, WHO, YMCA, custom, manual, PWC and ramp follow in
// that order (5 to 11); anaerobic tests share the ramp tests' picture.
constexpr int kFirstTest = 5;
constexpr int kRampAndAnaerobic = 11;
}  // namespace SyncTreeImage

struct SyncTreeNode {
    std::string text;
    int image = SyncTreeImage::kDatabase;
    std::vector<SyncTreeNode> children;
};

// The root (the file's full path) with every group, the recycle bin included,
// sorted by text at every level.
SyncTreeNode BuildSyncTargetTree(CIxoBDataManager& target, const std::string& path);
