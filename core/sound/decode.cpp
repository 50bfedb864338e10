#include "core/sound/decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/log/log.h"

namespace vantrell::core::sound {

namespace {

using platform::audio::AudioFormat;
using platform::audio::PcmBuffer;
using platform::audio::SharedPcm;

constexpr const char* kFormatWhitelist = "wav,mp3,ogg,flac,aac,mov,mp4,m4a,3gp,3g2,mj2";
constexpr const char* kCodecWhitelist =
    "pcm_u8,pcm_s16le,pcm_s24le,pcm_s32le,pcm_f32le,pcm_f64le,mp3float,mp3,aac,aac_fixed,vorbis,"
    "flac";
constexpr std::array kCodecs{AV_CODEC_ID_PCM_U8,    AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24LE,
                             AV_CODEC_ID_PCM_S32LE, AV_CODEC_ID_PCM_F32LE, AV_CODEC_ID_PCM_F64LE,
                             AV_CODEC_ID_MP3,       AV_CODEC_ID_AAC,       AV_CODEC_ID_VORBIS,
                             AV_CODEC_ID_FLAC};

std::string av_text(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

SoundError error(std::string text) {
  return SoundError{std::move(text)};
}

constexpr const char* kFfmpegLogTarget = "vantrell_core::sound::ffmpeg";

// FFmpeg's own messages go to our log at debug level instead of standard error; what matters
// to the user is in the error a decode returns.
void ffmpeg_log(void* avcl, int level, const char* fmt, va_list args) {
  if (level > AV_LOG_WARNING) return;
  char line[512];
  int prefix = 1;
  va_list copy;
  va_copy(copy, args);
  av_log_format_line2(avcl, level, fmt, copy, line, sizeof line, &prefix);
  va_end(copy);
  std::string_view text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  VLOG_DEBUG(kFfmpegLogTarget, "FFmpeg: {}", text);
}

void route_ffmpeg_log() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(&ffmpeg_log); });
}

// The file's bytes as a read-only, seekable stream.
struct MemorySource {
  std::span<const std::byte> bytes;
  std::size_t pos = 0;

  static int read(void* opaque, std::uint8_t* buf, int size) {
    auto* s = static_cast<MemorySource*>(opaque);
    const std::size_t left = s->bytes.size() - s->pos;
    if (left == 0) return AVERROR_EOF;
    const std::size_t n = std::min(left, static_cast<std::size_t>(size));
    std::memcpy(buf, s->bytes.data() + s->pos, n);
    s->pos += n;
    return static_cast<int>(n);
  }
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto* s = static_cast<MemorySource*>(opaque);
    const auto size = static_cast<std::int64_t>(s->bytes.size());
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE:
        return size;
      case SEEK_SET:
        base = 0;
        break;
      case SEEK_CUR:
        base = static_cast<std::int64_t>(s->pos);
        break;
      case SEEK_END:
        base = size;
        break;
      default:
        return AVERROR(EINVAL);
    }
    const std::int64_t to = base + offset;
    if (to < 0 || to > size) return AVERROR(EINVAL);
    s->pos = static_cast<std::size_t>(to);
    return to;
  }
};

// The demuxer asks to open a further file or URL (playlists, external references): refused.
int refuse_io_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

struct Decoder {
  AVIOContext* io = nullptr;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  ~Decoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&codec);
    avformat_close_input(&fmt);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

bool codec_accepted(AVCodecID id) {
  return std::find(kCodecs.begin(), kCodecs.end(), id) != kCodecs.end();
}

bool format_accepted(const char* name) {
  // A demuxer's name may list several ("mov,mp4,m4a,3gp,3g2,mj2"); each must be accepted.
  std::string_view names = name ? name : "";
  const std::string_view list = kFormatWhitelist;
  if (names.empty()) return false;
  while (!names.empty()) {
    const auto comma = names.find(',');
    const std::string_view one = names.substr(0, comma);
    bool found = false;
    for (std::string_view rest = list; !rest.empty();) {
      const auto c = rest.find(',');
      if (rest.substr(0, c) == one) found = true;
      rest = c == std::string_view::npos ? std::string_view{} : rest.substr(c + 1);
    }
    if (!found) return false;
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
  }
  return true;
}

class Collector {
 public:
  Collector(Decoder& d, const AudioFormat& target) : d_(d), target_(target) {
    max_frames_ =
        static_cast<std::size_t>(kMaxSoundSeconds) * static_cast<std::size_t>(target.sample_rate);
  }

  bool full() const { return frames() >= max_frames_; }
  std::size_t frames() const { return out_.size() / static_cast<std::size_t>(target_.channels); }

  // Converts one decoded frame (null: flush the resampler).
  std::expected<void, SoundError> add(const AVFrame* frame) {
    if (!d_.swr) {
      if (!frame) return {};
      AVChannelLayout in{};
      if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels == 0) {
        av_channel_layout_default(&in, frame->ch_layout.nb_channels > 0
                                           ? frame->ch_layout.nb_channels
                                           : d_.codec->ch_layout.nb_channels);
      } else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0) {
        return std::unexpected(error("out of memory"));
      }
      AVChannelLayout out_layout{};
      av_channel_layout_default(&out_layout, target_.channels);
      const int r = swr_alloc_set_opts2(
          &d_.swr, &out_layout, AV_SAMPLE_FMT_FLT, target_.sample_rate, &in,
          static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
      av_channel_layout_uninit(&in);
      av_channel_layout_uninit(&out_layout);
      if (r < 0 || swr_init(d_.swr) < 0) {
        return std::unexpected(error("cannot convert the sound to the output format"));
      }
    }
    const int in_count = frame ? frame->nb_samples : 0;
    const int room = swr_get_out_samples(d_.swr, in_count);
    if (room < 0) return std::unexpected(error("cannot convert the sound to the output format"));
    const std::size_t at = out_.size();
    out_.resize(at + static_cast<std::size_t>(room) * static_cast<std::size_t>(target_.channels));
    auto* dst = reinterpret_cast<std::uint8_t*>(out_.data() + at);
    const int got = swr_convert(
        d_.swr, &dst, room,
        frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, in_count);
    if (got < 0) return std::unexpected(error("cannot convert the sound: " + av_text(got)));
    out_.resize(at + static_cast<std::size_t>(got) * static_cast<std::size_t>(target_.channels));
    return {};
  }

  SharedPcm finish() {
    const std::size_t keep =
        std::min(frames(), max_frames_) * static_cast<std::size_t>(target_.channels);
    out_.resize(keep);
    for (float& s : out_) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_shared<const PcmBuffer>(PcmBuffer{target_, std::move(out_)});
  }

 private:
  Decoder& d_;
  AudioFormat target_;
  std::size_t max_frames_;
  std::vector<float> out_;
};

// Receives every frame the decoder has ready.
std::expected<void, SoundError> receive(Decoder& d, Collector& c) {
  for (;;) {
    const int r = avcodec_receive_frame(d.codec, d.frame);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return {};
    if (r < 0) return std::unexpected(error("cannot decode the sound: " + av_text(r)));
    auto added = c.add(d.frame);
    av_frame_unref(d.frame);
    if (!added) return added;
    if (c.full()) return {};
  }
}

}  // namespace

std::expected<SharedPcm, SoundError> decode_sound(std::span<const std::byte> bytes,
                                                  const AudioFormat& target) {
  route_ffmpeg_log();
  if (bytes.empty()) return std::unexpected(error("the sound file is empty"));
  if (bytes.size() > kMaxSoundFileBytes) {
    return std::unexpected(error("the sound file is too large (" + std::to_string(bytes.size()) +
                                 " bytes, at most " + std::to_string(kMaxSoundFileBytes) + ")"));
  }
  if (target.sample_rate <= 0 || target.channels <= 0) {
    return std::unexpected(error("the output has no usable format"));
  }

  MemorySource source{bytes};
  Decoder d;
  constexpr int kIoBuffer = 1 << 14;
  auto* iobuf = static_cast<unsigned char*>(av_malloc(kIoBuffer));
  if (!iobuf) return std::unexpected(error("out of memory"));
  d.io = avio_alloc_context(iobuf, kIoBuffer, 0, &source, &MemorySource::read, nullptr,
                            &MemorySource::seek);
  if (!d.io) {
    av_free(iobuf);
    return std::unexpected(error("out of memory"));
  }
  d.fmt = avformat_alloc_context();
  if (!d.fmt) return std::unexpected(error("out of memory"));
  d.fmt->pb = d.io;
  d.fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  d.fmt->format_whitelist = av_strdup(kFormatWhitelist);
  d.fmt->codec_whitelist = av_strdup(kCodecWhitelist);
  d.fmt->protocol_whitelist = av_strdup("none");
  d.fmt->io_open = &refuse_io_open;

  int r = avformat_open_input(&d.fmt, nullptr, nullptr, nullptr);
  if (r < 0) {
    // avformat_open_input frees the context on failure.
    return std::unexpected(error("not a sound file in an accepted format (" + av_text(r) + ")"));
  }
  if (!format_accepted(d.fmt->iformat->name)) {
    return std::unexpected(error("not a sound file in an accepted format"));
  }
  if ((r = avformat_find_stream_info(d.fmt, nullptr)) < 0) {
    return std::unexpected(error("cannot read the sound file: " + av_text(r)));
  }

  int stream = -1;
  for (unsigned i = 0; i < d.fmt->nb_streams; ++i) {
    const AVCodecParameters* p = d.fmt->streams[i]->codecpar;
    if (p->codec_type == AVMEDIA_TYPE_AUDIO && codec_accepted(p->codec_id)) {
      stream = static_cast<int>(i);
      break;
    }
  }
  if (stream < 0) return std::unexpected(error("the file has no audio track in an accepted codec"));

  const AVCodecParameters* params = d.fmt->streams[stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(params->codec_id);
  if (!codec) return std::unexpected(error("no decoder for the file's audio track"));
  d.codec = avcodec_alloc_context3(codec);
  if (!d.codec) return std::unexpected(error("out of memory"));
  if ((r = avcodec_parameters_to_context(d.codec, params)) < 0) {
    return std::unexpected(error("cannot decode the sound: " + av_text(r)));
  }
  d.codec->codec_whitelist = av_strdup(kCodecWhitelist);
  if ((r = avcodec_open2(d.codec, codec, nullptr)) < 0) {
    return std::unexpected(error("cannot decode the sound: " + av_text(r)));
  }

  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (!d.packet || !d.frame) return std::unexpected(error("out of memory"));
  Collector out(d, target);
  while (!out.full()) {
    r = av_read_frame(d.fmt, d.packet);
    if (r == AVERROR_EOF) break;
    if (r < 0) return std::unexpected(error("cannot read the sound file: " + av_text(r)));
    if (d.packet->stream_index == stream) {
      r = avcodec_send_packet(d.codec, d.packet);
      av_packet_unref(d.packet);
      // A damaged packet is skipped, as players do; a stream that never decodes ends empty.
      if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_INVALIDDATA) {
        return std::unexpected(error("cannot decode the sound: " + av_text(r)));
      }
      if (auto got = receive(d, out); !got) return std::unexpected(got.error());
    } else {
      av_packet_unref(d.packet);
    }
  }
  if (!out.full()) {
    avcodec_send_packet(d.codec, nullptr);
    if (auto got = receive(d, out); !got) return std::unexpected(got.error());
    if (auto flushed = out.add(nullptr); !flushed) return std::unexpected(flushed.error());
  }
  if (out.frames() == 0) return std::unexpected(error("the sound file holds no samples"));
  return out.finish();
}

}  // namespace vantrell::core::sound
