/*
 * Registers the "audioclips" asset kind, whose loader finds a clip's catalogue entry, fills the
 * clip through its schema and checks the length.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/Schema.h"

namespace {
bool RegisterClips() {
    return AssetRegistry::Register(AssetKind{
        "audioclips", &typeid(AudioClip),
        [](const std::filesystem::path& dir, const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
            const Json* entry = detail::FindCatalogueEntry(dir, "audioclips", name, error);
            if (!entry) return nullptr;
            auto clip = std::make_unique<AudioClip>();
            clip->name = name;
            try {
                // Checked separately because an absent length would keep the default 0, which
                // passes the range check below.
                if (!entry->is_object() || !entry->contains("length")) throw FieldError("needs a \"length\" in seconds");
                detail::NoResolver none;
                detail::InfoOf<AudioClip>().ReadFields(clip.get(), *entry, none);
                // NaN compares false with 0, so the finite test is what rejects it; a length of
                // exactly 0 is accepted.
                if (!std::isfinite(clip->length) || clip->length < 0)
                    throw FieldError("\"length\" must be a finite number of seconds, 0 or more");
            } catch (const std::exception& e) {
                error = fmt::format("audioclips.json: clip '{}': {}", name, e.what());
                return nullptr;
            }
            return clip;
        }});
}
// Initialising this constant is what runs the registration at program start.
const bool kClipKind = RegisterClips();
}  // namespace

void AudioClip::Describe(Schema<AudioClip>& s) { s.Field("length", &AudioClip::length); }
