/*
 * Describes the ad network settings to reflection, supplies presets for the ad formats, and reads
 * settings from a JSON file and KEY=VALUE overrides. ReadAdNetworkSettings applies the file first
 * and the overrides after it in list order, so a later source is written over an earlier one.
 * Latency spans are put in order once everything has been applied. Problems are collected as text
 * for the caller; only a file that cannot be read or is not a JSON object ends the reading with
 * false.
 */
#include "analytics/sdk/AdNetworkSettings.h"

#include <fstream>
#include <sstream>

#include "engine/json/Json.h"

namespace Vorn::KelvoAnalytics::Sdk {

namespace Json = Engine::Json;

void AdLoadFailure::Reflect(Engine::Reflection::TypeBuilder<AdLoadFailure>& t) {
  t.Field("code", &AdLoadFailure::code);
  t.Field("message", &AdLoadFailure::message);
}

void AdFormatSettings::Reflect(Engine::Reflection::TypeBuilder<AdFormatSettings>& t) {
  t.Field("fillRate", &AdFormatSettings::fillRate).Range(0, 1);
  t.Field("minLoadLatency", &AdFormatSettings::minLoadLatency).Range(0, 3600);
  t.Field("maxLoadLatency", &AdFormatSettings::maxLoadLatency).Range(0, 3600);
  t.Field("loadFailures", &AdFormatSettings::loadFailures);
  t.Field("displayFailureRate", &AdFormatSettings::displayFailureRate).Range(0, 1);
  t.Field("closeEarlyRate", &AdFormatSettings::closeEarlyRate).Range(0, 1);
  t.Field("clickRate", &AdFormatSettings::clickRate).Range(0, 1);
  t.Field("length", &AdFormatSettings::length).Range(0, 3600);
  // Unlike the other times, this one starts at 1, so a zero refresh interval is outside the range.
  t.Field("refresh", &AdFormatSettings::refresh).Range(1, 3600);
  // The range reaches down to -1 because AdInfo::revenue uses that number when the network does
  // not say.
  t.Field("revenue", &AdFormatSettings::revenue).Range(-1, 1000);
}

// Sets only what is particular to this format; the other fields keep the defaults of
// AdFormatSettings.
AdFormatSettings AdNetworkSettings::Interstitial() {
  AdFormatSettings s;
  s.length = 5;
  s.revenue = 0.012;
  return s;
}

AdFormatSettings AdNetworkSettings::Rewarded() {
  AdFormatSettings s;
  s.length = 15;
  s.revenue = 0.025;
  s.closeEarlyRate = 0.08f;
  return s;
}

// Banners and MRECs stay on the game's screen instead of opening and closing over it, so display
// failure, early closing and length are zeroed explicitly. The revenue is left to the caller.
AdFormatSettings AdNetworkSettings::View(double revenue) {
  AdFormatSettings s;
  s.fillRate = 0.95f;
  s.displayFailureRate = 0;
  s.closeEarlyRate = 0;
  s.clickRate = 0.01f;
  s.length = 0;
  s.revenue = revenue;
  return s;
}

const AdFormatSettings& AdNetworkSettings::Of(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial: return interstitial;
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::RewardedInterstitial: return rewardedInterstitial;
    case AdFormat::Banner: return banner;
    case AdFormat::MRec: return mRec;
  }
  // Reached only by a number outside AdFormat, such as 7 cast to it. A reference has to be
  // returned, so the interstitial settings serve.
  return interstitial;
}

AdFormatSettings& AdNetworkSettings::Of(AdFormat format) {
  // Reuses the switch of the const overload. Casting const away is valid here because this
  // overload runs on a non-const object and the result is one of its members.
  return const_cast<AdFormatSettings&>(static_cast<const AdNetworkSettings&>(*this).Of(format));
}

void AdNetworkSettings::Reflect(Engine::Reflection::TypeBuilder<AdNetworkSettings>& t) {
  t.Field("seed", &AdNetworkSettings::seed).AtLeast(-1);
  t.Field("initializes", &AdNetworkSettings::initializes);
  t.Field("initLatency", &AdNetworkSettings::initLatency).Range(0, 3600);
  t.Field("countryCode", &AdNetworkSettings::countryCode);
  t.Field("networkName", &AdNetworkSettings::networkName);
  t.Field("rewardAfterHidden", &AdNetworkSettings::rewardAfterHidden);
  t.Field("interstitial", &AdNetworkSettings::interstitial);
  t.Field("rewarded", &AdNetworkSettings::rewarded);
  t.Field("rewardedInterstitial", &AdNetworkSettings::rewardedInterstitial);
  t.Field("banner", &AdNetworkSettings::banner);
  t.Field("mRec", &AdNetworkSettings::mRec);
}

namespace {

// {"a": {"b": value}} from "a.b".
Json::Value Nested(std::string_view path, Json::Value value) {
  // Splits at the last dot and wraps from the inside out: "rewarded.fillRate" with 0.5 first
  // becomes {"fillRate": 0.5}, then the call for "rewarded" puts that under its own key.
  const std::size_t dot = path.rfind('.');
  Json::Value object = Json::Value::object();
  object[std::string(dot == std::string_view::npos ? path : path.substr(dot + 1))] = std::move(value);
  return dot == std::string_view::npos ? object : Nested(path.substr(0, dot), std::move(object));
}

// Problems arrive in two ways: through the callback while Overwrite runs, or as an exception that
// ends this source only. Both are listed with the source's name in front, and neither reaches the
// caller as an exception.
void Read(AdNetworkSettings& settings, const Json::Value& json, const std::string& where,
          std::vector<std::string>& problems) {
  Json::Options options;
  options.problems = [&](const Json::JsonError& problem) { problems.push_back(where + ": " + problem.what()); };
  try {
    Json::Overwrite(settings, json, options);
  } catch (const Json::JsonError& error) {
    problems.push_back(where + ": " + error.what());
  }
}

// Latencies given the wrong way round are meant as a span.
void Order(AdNetworkSettings& settings) {
  // Relies on the AdFormat numbers running from 0 to AdFormatCount - 1 without gaps. A span of 5
  // to 2 becomes 2 to 5.
  for (std::size_t i = 0; i < AdFormatCount; ++i) {
    auto& format = settings.Of(static_cast<AdFormat>(i));
    if (format.minLoadLatency > format.maxLoadLatency) std::swap(format.minLoadLatency, format.maxLoadLatency);
  }
}

}  // namespace

bool ReadAdNetworkSettings(AdNetworkSettings& settings, const std::filesystem::path& file,
                           const std::vector<std::string>& overrides, std::vector<std::string>& problems) {
  // An empty path means there is no file, and only the overrides apply.
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      problems.push_back(file.string() + ": the ad network settings file cannot be read");
      // A failure up to the object check returns before anything is written, so the settings stay
      // as passed in and the overrides are not applied.
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value json;
    try {
      json = Json::Parse(text.str(), Json::Limits{}, file.string());
    } catch (const Json::JsonError& error) {
      // Parse was given the file name, so it is not put in front here as in the other messages.
      problems.push_back(std::string(error.what()));
      return false;
    }
    if (!json.is_object()) {
      problems.push_back(file.string() + ": ad network settings are a JSON object, not " + json.type_name());
      return false;
    }
    Read(settings, json, file.string(), problems);
  }
  for (const std::string& entry : overrides) {
    // Only the first equals sign splits, so networkName=a=b gives the value "a=b". An entry
    // without one, or with nothing before it, is listed and skipped while the rest still apply.
    const std::size_t equals = entry.find('=');
    const std::string where = "--ad " + entry;
    if (equals == std::string::npos || equals == 0) {
      problems.push_back(where + ": expected KEY=VALUE, e.g. rewarded.fillRate=0.5");
      continue;
    }
    const std::string key = entry.substr(0, equals);
    const std::string text = entry.substr(equals + 1);
    Json::Value value;
    try {
      // JSON is tried first, so 0.5 becomes a number and true a boolean. Text that does not parse,
      // such as DE in countryCode=DE, is taken as a plain string; a string of digits needs JSON
      // quotes to stay a string.
      value = Json::Parse(text);
    } catch (const Json::JsonError&) {
      value = text;
    }
    Read(settings, Nested(key, std::move(value)), where, problems);
  }
  // Must wait for the last override. From a span of 1 to 2, setting the minimum to 5 and then the
  // maximum to 8 gives 5 to 8; ordering after each entry would swap to 2 to 5 first and end at 2
  // to 8.
  Order(settings);
  // True even when single fields or overrides were rejected, so the caller has to look at problems
  // as well.
  return true;
}

}  // namespace Vorn::KelvoAnalytics::Sdk
