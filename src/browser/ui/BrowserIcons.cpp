#include "browser/ui/BrowserIcons.h"

#include <iterator>
#include <map>

#include "browser/ContentsCells.h"
#include "browser/DatabaseTreeNodes.h"

namespace {

const char* TreeImageFile(int image) {
    switch (image) {
        case TreeImage::kSelect: return ":/icons/tree_select.png";
        case TreeImage::kDatabase: return ":/icons/tree_database.png";
        case TreeImage::kGroup: return ":/icons/tree_group.png";
        case TreeImage::kFemale: return ":/icons/tree_female.png";
        case TreeImage::kMale: return ":/icons/tree_male.png";
        case TreeImage::kContainer: return ":/icons/tree_container.png";
        default: return ":/icons/tree_recycle_bin.png";
    }
}

}  // namespace

QIcon TreeNodeIcon(int image) {
    // One icon per picture, shared by every node that shows it: a clinic's tree has ten thousand.
    // Never destroyed: a pixmap must not outlive the application object.
    static auto* made = new std::map<int, QIcon>;
    auto [at, isNew] = made->try_emplace(image);
    if (isNew) {
        at->second.addPixmap(QPixmap(TreeImageFile(image)), QIcon::Normal);
        at->second.addPixmap(QPixmap(TreeImageFile(TreeImage::kSelect)), QIcon::Selected);
    }
    return at->second;
}

namespace {

QIcon MakeContentsRowIcon(int index) {
    // Tests and folders of Astrand to Incremental share the tool bar's test pictures.
    static const char* const kKinds[] = {"test_2", "test_3", "test_4", "test_5", "test_6", "test_7", "test_17"};
    static_assert(std::size(kKinds) == std::size(kListedKinds), "a picture for every kind the browser lists");
    static_assert(ContentsIcon::kFirstKind + static_cast<int>(std::size(kKinds)) <= ContentsIcon::kRecycleBin,
                  "the kinds' pictures lie below the recycle bin's");
    if (index >= ContentsIcon::kFirstKind && index < ContentsIcon::kFirstKind + static_cast<int>(std::size(kKinds)))
        return QIcon(QString(":/icons/%1.png").arg(kKinds[index - ContentsIcon::kFirstKind]));
    switch (index) {
        case ContentsIcon::kGroup: return QIcon(TreeImageFile(TreeImage::kGroup));
        case ContentsIcon::kFemale: return QIcon(TreeImageFile(TreeImage::kFemale));
        case ContentsIcon::kMale: return QIcon(TreeImageFile(TreeImage::kMale));
        case ContentsIcon::kRecycleBin: return QIcon(TreeImageFile(TreeImage::kRecycleBin));
        case ContentsIcon::kBinPerson: return QIcon(":/icons/tree_deleted_person.png");
        default: return {};
    }
}

}  // namespace

QIcon ContentsRowIcon(int index) {
    // Read once: a view asks for a row's icon at every paint and every size hint.
    static auto* made = new std::map<int, QIcon>;
    auto [at, isNew] = made->try_emplace(index);
    if (isNew) at->second = MakeContentsRowIcon(index);
    return at->second;
}
