// The saved-progress keys every part of the game reads and writes, and the two list
// encodings stored under them: the star list ("13,21,122," — level number, then one star
// digit, then a comma) and the owned-item lists ("0,3,1"). Plain functions over ws::Prefs.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace SavedKeys {

namespace Key {
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* Stars = "Stars";
inline constexpr const char* TotalStars = "TotalStars";
inline constexpr const char* levelscleared = "levelscleared";
inline constexpr const char* MissionSelected = "MissionSelected";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* DogsFetchingUpdated = "DogsFetchingUpdated";
inline constexpr const char* BirdSelected = "BirdSelected";
inline constexpr const char* DogSelected = "DogSelected";
inline constexpr const char* GunSelected2 = "GunSelected2";
inline constexpr const char* BirdName = "BirdName";
inline constexpr const char* DogName = "DogName";
inline constexpr const char* GunName = "GunName";
inline constexpr const char* LockedBirds = "LockedBirds";
inline constexpr const char* LockedDogs = "LockedDogs";
inline constexpr const char* LockedGuns = "LockedGuns";
inline constexpr const char* GunSelected = "GunSelected";
inline constexpr const char* Cash = "Cash";
inline constexpr const char* LevelNumber = "LevelNumber";
inline constexpr const char* vol = "vol";
inline constexpr const char* Pause = "Pause";
inline constexpr const char* LevelClear = "LevelClear";
inline constexpr const char* GameOver = "GameOver";
inline constexpr const char* RewardVideo = "RewardVideo";
inline constexpr const char* Load = "Load";
}  // namespace Key

// Level n has slot n - 1.
inline constexpr int kLevelSlots = 100;

struct StarRecord {
    std::array<int, kLevelSlots> stars{};
    int total = 0;  // what "TotalStars" holds
};

// Appends one rated result of `level` (1 or more) with `stars` (0..3) to "Stars". A value
// outside those ranges cannot be encoded without corrupting another level's entry: it is
// refused with an error in the log.
void AppendStarEntry(int level, int stars);

// Per-level stars from a star list: entries in stored order, a later entry for a level
// replacing the earlier one. Pieces that are not numbers or name a level or star count
// outside the table are skipped with a warning.
StarRecord ParseStarList(std::string_view list);
StarRecord ReadStarList();

// The first start of a shop panel: an empty list becomes "0", so item 0 is owned.
void StartOwnedList(const std::string& key);
// Appends item `index` to the list under `key`; an item already owned is appended again.
void AddOwnedItem(const std::string& key, int index);
// The owned item indices in stored order. Pieces that are not numbers or lie outside
// 0..itemCount-1 are skipped with a warning naming `key`.
std::vector<int> ParseOwnedList(std::string_view list, int itemCount, std::string_view key);
std::vector<int> ReadOwnedItems(const std::string& key, int itemCount);

// Adds a signed amount to "TotalCoins" (it may go below 0) and returns the new balance.
int ChangeCoins(int amount);

}  // namespace SavedKeys
