#pragma once
// Records of one set by the key that makes two records one record, for
// finding the records of another set among them. Of several records with one
// key, the first added stands for all, as a walk in list order finds it; or,
// where each is to be found once, they pair one to one in ID order: the
// record with k equal ones of lower ID before it stands for the other set's
// record with k equal ones before it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

template <class Record>
class EqualRecordsByKey {
public:
    void Add(std::string key, Record& record) { byKey_[std::move(key)].push_back(&record); }

    // The first record added with the key, or null.
    Record* First(const std::string& key) const {
        const auto equal = byKey_.find(key);
        return equal == byKey_.end() ? nullptr : equal->second.front();
    }

    // The record with the key that has `rank` records with the key and a lower
    // ID before it, or null when there are not that many.
    Record* Ranked(const std::string& key, size_t rank) const {
        const auto equal = byKey_.find(key);
        if (equal == byKey_.end() || rank >= equal->second.size()) return nullptr;
        if (equal->second.size() == 1) return equal->second.front();
        // Loads give equal records in no particular ID order.
        std::vector<Record*> byId = equal->second;
        std::stable_sort(byId.begin(), byId.end(),
                         [](const Record* x, const Record* y) { return x->ID < y->ID; });
        return byId[rank];
    }

    // How many records with the key have a lower ID than `id`: the rank of the
    // one with that ID among them.
    size_t RankOf(const std::string& key, int id) const {
        const auto equal = byKey_.find(key);
        if (equal == byKey_.end()) return 0;
        return static_cast<size_t>(std::count_if(equal->second.begin(), equal->second.end(),
                                                 [id](const Record* r) { return r->ID < id; }));
    }

private:
    std::unordered_map<std::string, std::vector<Record*>> byKey_;
};
