// Choosing the game's output, and recording the mix into a WAV file. The WAV's sizes are
// rewritten after every frame's samples, so a run that ends abruptly still leaves a file
// every player opens.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/audio/openal_output.h"
#include "platform/log.h"

namespace ws {
namespace {

// Frames a second, used both for the loopback mix and in the WAV header; the two must agree or the
// file plays at the wrong speed.
constexpr int kRecordRate = 44100;

// Writes 16-bit stereo PCM behind a 44-byte header. Open must succeed first; until then Append
// does nothing. The destructor closes the file.
class WavWriter {
public:
    ~WavWriter() {
        if (file_) std::fclose(file_);
    }

    bool Open(const std::string& path, int rate) {
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) return false;
        rate_ = rate;
        // The header goes out at once with a data size of zero and leaves the position at byte 44,
        // where the first samples belong.
        WriteHeader();
        return !std::ferror(file_);
    }

    void Append(const short* samples, size_t frames) {
        if (!file_) return;
        // WAV is little-endian, as is every machine this runs on; write bytes to be sure.
        bytes_.resize(frames * 4);
        // Each frame is two samples of two bytes. A sample of -2 becomes 0xfffe and is stored as
        // fe, ff.
        for (size_t i = 0; i < frames * 2; ++i) {
            auto v = static_cast<uint16_t>(samples[i]);
            bytes_[i * 2] = static_cast<unsigned char>(v & 0xff);
            bytes_[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
        }
        std::fwrite(bytes_.data(), 1, bytes_.size(), file_);
        dataBytes_ += static_cast<uint32_t>(bytes_.size());
        // Samples go out before the header that counts them. Rewriting the header moves the
        // position to the start, so the seek to the end must follow or the next samples would land
        // on the first ones.
        WriteHeader();
        std::fseek(file_, 0, SEEK_END);
        std::fflush(file_);
    }

private:
    void Put32(unsigned char* at, uint32_t v) {
        for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
    }
    void Put16(unsigned char* at, uint16_t v) {
        at[0] = static_cast<unsigned char>(v & 0xff);
        at[1] = static_cast<unsigned char>(v >> 8);
    }
    void WriteHeader() {
        unsigned char h[44] = {'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A', 'V',
                               'E', 'f', 'm', 't', ' ', 0,   0,   0, 0,   0,   0,
                               0,   0,   0,   0,   0,   0,   0,   0, 0,   0,   0,
                               0,   0,   0,   'd', 'a', 't', 'a', 0, 0,   0,   0};
        const uint16_t channels = 2, bits = 16;
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data. After 735
        // frames the data is 2940 bytes and this field 2976.
        Put32(h + 4, 36 + dataBytes_);
        Put32(h + 16, 16);
        Put16(h + 20, 1);  // PCM
        Put16(h + 22, channels);
        Put32(h + 24, static_cast<uint32_t>(rate_));
        // Bytes a second: 44100 * 2 * 16 / 8 = 176400.
        Put32(h + 28, static_cast<uint32_t>(rate_) * channels * bits / 8);
        Put16(h + 32, channels * bits / 8);
        Put16(h + 34, bits);
        Put32(h + 40, dataBytes_);
        std::fseek(file_, 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, file_);
    }

    std::FILE* file_ = nullptr;
    int rate_ = kRecordRate;
    uint32_t dataBytes_ = 0;
    std::vector<unsigned char> bytes_;
};

}  // namespace

AudioSystem& InstallSoundDevice(Engine& engine, const std::string& device) {
    std::string error;
    std::unique_ptr<AudioOutput> out = OpenSoundDevice(device, &error);
    if (!out) Log::Warning("No sound: " + error + "; the game goes on without sound");
    return InstallAudio(engine, std::move(out));
}

bool StartRecording(Engine& engine, const std::string& wavPath, std::string* error) {
    // Shared because std::function needs a copyable callable. Once this function returns, the sink
    // holds the writer, so the file closes when the sink goes.
    auto wav = std::make_shared<WavWriter>();
    std::unique_ptr<AudioOutput> out = OpenLoopback(
        kRecordRate, [wav](const short* s, size_t frames) { wav->Append(s, frames); }, error);
    if (!out) return false;
    // The file is opened only after the loopback exists, so a missing loopback does not truncate
    // an existing recording.
    if (!wav->Open(wavPath, kRecordRate)) {
        if (error) *error = wavPath + ": cannot be written";
        return false;
    }
    InstallAudio(engine, std::move(out));
    Log::Info("Recording the sound to " + wavPath);
    return true;
}

}  // namespace ws
