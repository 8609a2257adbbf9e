#pragma once

// Shared by every layer. Stored and passed as plain ints, so any int value is a valid state.

enum class WeponType : int { bat = 0, Axe, Spear, soward, hammer, foldingChair, chainSaw, Hand, Rocket, Rocket1 };

// Accessories; `none` means no accessory chosen.
enum class ItemType : int { bag = 0, cap, locket, headphone, Headphone1, hair, hat, glasses, glasses1, bag1, none };

enum class PanelName : int { MainMenu = 0, Exit, Mode, PlayerSelection };
