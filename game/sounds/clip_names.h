// The names of the game's sounds. Scene files and prefabs name clips by these strings
// ("clip": "shot_rifle"); game code that looks one up uses the constants, so both agree.
// Every clip is mono, 44.1 kHz, made by game/sounds the first time its name is asked for.
// Loops (marked) start and end on the same note and can play with `loop` set.
#pragma once

namespace ws::clips {

// Guns: a shot per kind of gun; "_2" clips are a second take for alternating sides.
inline constexpr const char* kShotPistol = "shot_pistol";
inline constexpr const char* kShotPistol2 = "shot_pistol_2";
inline constexpr const char* kShotRifle = "shot_rifle";
inline constexpr const char* kShotRifle2 = "shot_rifle_2";
inline constexpr const char* kShotShotgun = "shot_shotgun";
inline constexpr const char* kShotSniper = "shot_sniper";
inline constexpr const char* kShotMachinegun = "shot_machinegun";
inline constexpr const char* kShotMinigun = "shot_minigun";
inline constexpr const char* kShotLauncher = "shot_launcher";  // grenade launcher, rocket
inline constexpr const char* kMinigunSpin = "minigun_spin";    // loop; pitch follows the barrels
inline constexpr const char* kFlameLoop = "flame_loop";        // loop
inline constexpr const char* kKnifeSwing1 = "knife_swing_1";
inline constexpr const char* kKnifeSwing2 = "knife_swing_2";
inline constexpr const char* kPump = "pump";               // shotgun pump after a shot
inline constexpr const char* kReload = "reload";           // magazine out and in, bolt
inline constexpr const char* kReloadBelt = "reload_belt";  // belt-fed second reload
inline constexpr const char* kEmpty = "empty";             // dry click, no ammunition
inline constexpr const char* kShell1 = "shell_1";          // ejected cases landing
inline constexpr const char* kShell2 = "shell_2";
inline constexpr const char* kShell3 = "shell_3";
inline constexpr const char* kGrenadeThrow = "grenade_throw";
inline constexpr const char* kExplosion1 = "explosion_1";  // at least two: the pick
inline constexpr const char* kExplosion2 = "explosion_2";  // never takes the first
inline constexpr const char* kExplosion3 = "explosion_3";
inline constexpr const char* kImpact1 = "impact_1";  // thuds of props and hits
inline constexpr const char* kImpact2 = "impact_2";
inline constexpr const char* kImpact3 = "impact_3";
// The firearm family's own shots and mechanics.
inline constexpr const char* kShotRevolver = "shot_revolver";
inline constexpr const char* kShotBlaster = "shot_blaster";
inline constexpr const char* kShotThumper = "shot_thumper";
inline constexpr const char* kRevolverChamber = "revolver_chamber";  // one round into the cylinder
inline constexpr const char* kShellInsert = "shell_insert";          // one shell into the tube
inline constexpr const char* kBoltCycle = "bolt_cycle";
inline constexpr const char* kBarrelsBreak = "barrels_break";
inline constexpr const char* kShieldGuard = "shield_guard";

// Melee and fire weapons.
inline constexpr const char* kKnifeHit = "knife_hit";
inline constexpr const char* kKnifeStyle = "knife_style";  // the hand changes style
inline constexpr const char* kBatSwing = "bat_swing";
inline constexpr const char* kBatHit = "bat_hit";
inline constexpr const char* kTorchSwing = "torch_swing";
inline constexpr const char* kTorchHit = "torch_hit";
inline constexpr const char* kChainsawIdle = "chainsaw_idle";  // loop
inline constexpr const char* kChainsawCut = "chainsaw_cut";    // loop
inline constexpr const char* kFlameRefuel = "flame_refuel";
inline constexpr const char* kFlameEmpty = "flame_empty";
inline constexpr const char* kMolotovLight = "molotov_light";  // the next bottle lit
inline constexpr const char* kMolotovThrow = "molotov_throw";
inline constexpr const char* kMolotovEmpty = "molotov_empty";
inline constexpr const char* kMolotovBurst = "molotov_burst";

// Bow.
inline constexpr const char* kBowDraw = "bow_draw";        // drawing (aim)
inline constexpr const char* kBowRelease = "bow_release";  // the shot
inline constexpr const char* kBowNock = "bow_nock";        // an arrow set on the string
inline constexpr const char* kBowQuiver = "bow_quiver";    // a reload from the quiver
inline constexpr const char* kBowEmpty = "bow_empty";      // a pluck with no arrow left

// Launchers: each its shot, its reload and its dry trigger.
inline constexpr const char* kCrossbowShot = "crossbow_shot";
inline constexpr const char* kCrossbowReload = "crossbow_reload";
inline constexpr const char* kCrossbowEmpty = "crossbow_empty";
inline constexpr const char* kRocketLaunch = "rocket_launch";
inline constexpr const char* kRocketReload = "rocket_reload";
inline constexpr const char* kRocketEmpty = "rocket_empty";
inline constexpr const char* kPulseShot = "pulse_shot";
inline constexpr const char* kPulseReload = "pulse_reload";
inline constexpr const char* kPulseEmpty = "pulse_empty";
inline constexpr const char* kSlugShot = "slug_shot";
inline constexpr const char* kSlugReload = "slug_reload";
inline constexpr const char* kSlugEmpty = "slug_empty";
inline constexpr const char* kRemoterPlace = "remoter_place";        // a bomb set down
inline constexpr const char* kRemoterDetonate = "remoter_detonate";  // the signal
inline constexpr const char* kRemoterReload = "remoter_reload";
inline constexpr const char* kRemoterEmpty = "remoter_empty";

// Birds and dog.
inline constexpr const char* kBirdFlap = "bird_flap";  // loop
inline constexpr const char* kBirdCall1 = "bird_call_1";
inline constexpr const char* kBirdCall2 = "bird_call_2";
inline constexpr const char* kBirdCall3 = "bird_call_3";  // a duck
inline constexpr const char* kFeatherPuff = "feather_puff";
inline constexpr const char* kBirdHit = "bird_hit";  // a shot bird: thud and feathers, at the gun
// The red bird's own cry, harsh and falling, twice and a pause: a loop it calls while it
// flies, so that it is known by ear as well as by colour.
inline constexpr const char* kRedBirdCry = "red_bird_cry";
inline constexpr const char* kDogBark = "dog_bark";
inline constexpr const char* kDogRun = "dog_run";  // loop

// The player.
inline constexpr const char* kStepWalk = "step_walk";      // loop
inline constexpr const char* kStepRun = "step_run";        // loop
inline constexpr const char* kStepCrouch = "step_crouch";  // loop
inline constexpr const char* kStepClimb = "step_climb";    // loop
inline constexpr const char* kJump = "jump";
inline constexpr const char* kLand = "land";
inline constexpr const char* kHurt1 = "hurt_1";
inline constexpr const char* kHurt2 = "hurt_2";
inline constexpr const char* kHurt3 = "hurt_3";

// Interface and props.
inline constexpr const char* kUiClick = "ui_click";
inline constexpr const char* kUiSwipe = "ui_swipe";            // a page change
inline constexpr const char* kWheelRow = "wheel_row";          // weapon wheel: row step
inline constexpr const char* kWheelItem = "wheel_item";        // weapon wheel: item step
inline constexpr const char* kWeaponSwitch = "weapon_switch";  // a change or a pickup
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kReward = "reward";
inline constexpr const char* kDoorMove = "door_move";  // loop
inline constexpr const char* kDoorAction = "door_action";
inline constexpr const char* kWoodBreak1 = "wood_break_1";  // a crate falling apart
inline constexpr const char* kWoodBreak2 = "wood_break_2";
inline constexpr const char* kWoodBreak3 = "wood_break_3";
inline constexpr const char* kGlassBreak1 = "glass_break_1";  // a lantern shot out
inline constexpr const char* kGlassBreak2 = "glass_break_2";
inline constexpr const char* kFireCrackle = "fire_crackle";  // loop, the campfire's embers
inline constexpr const char* kSizzle = "sizzle";             // loop, something in the embers
inline constexpr const char* kCanClank1 = "can_clank_1";     // a tin can knocked about
inline constexpr const char* kCanClank2 = "can_clank_2";
inline constexpr const char* kCanClank3 = "can_clank_3";
inline constexpr const char* kRangeBell = "range_bell";  // the practice range opens

// Music.
inline constexpr const char* kMusicMeadow = "music_meadow";  // loop, menus and levels

// The air of each hunting ground beside the meadow (loops).
inline constexpr const char* kAmbienceWetland = "ambience_wetland";    // water, frogs, insects
inline constexpr const char* kAmbienceAutumn = "ambience_autumn";      // wind in leaves, a crow
inline constexpr const char* kAmbienceHighland = "ambience_highland";  // cold wind
inline constexpr const char* kAmbienceCanyon = "ambience_canyon";      // dry breeze, crickets

}  // namespace ws::clips
