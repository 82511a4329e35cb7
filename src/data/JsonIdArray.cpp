/*
 * Joins the IDs with commas: {3, 7} gives [3,7], no IDs give [].
 */
#include "data/JsonIdArray.h"

std::string JsonIdArray(const std::vector<int>& ids) {
    std::string array = "[";
    for (const int id : ids) {
        if (array.size() > 1) array += ',';
        array += std::to_string(id);
    }
    return array + ']';
}
