// Thin adapters from the page's Google commands to the Google state.
#include "cloud/google_commands.h"

#include "app/app.h"
#include "app/window_presentation.h"
#include "cloud/drive_request.h"
#include "cloud/google_account.h"

namespace qb::google {

// Each command takes what it needs from the app's settings and state, calls the Google code and
// turns the outcome into a reply. The token, forget and sign-out commands share one Google object,
// so they act on the same access token in memory. The account address is read from disk at each
// call, and a Drive request uses the token the page passes in.
nlohmann::ordered_json answer_json(const DriveAnswer& answer) {
  nlohmann::ordered_json json;
  json["status"] = answer.status;
  json["body"] = answer.body;
  return json;
}

app::Reply cmd_google_token(app::App& app, const app::Args& args) {
  QB_TRY_ARG(interactive, args.boolean("interactive"));
  const TokenSetup setup{
      .settings = app.settings().cloud,
      .agent = agent(app.settings().cloud),
      .open = [&app](const std::string& url) { return app.shell().open_with_default(url); },
      .clock = util::real_clock(),
      .dir = app.state().dir(),
  };
  auto token = app.state().google.token(setup, interactive);
  // The window is raised after success and failure alike. After kNewerSignIn it stays where it is,
  // since raising it could cover the browser page of the sign-in that took over.
  if (interactive && !(!token && token.error() == kNewerSignIn)) {
    app.log("Google sign-in: " + (token ? std::string("signed in") : token.error()));
    // Brings the panel back in front of the browser.
    app::show_window(app);
  }
  if (!token) return std::unexpected(token.error());
  return *token;
}

app::Reply cmd_google_forget_token(app::App& app, const app::Args&) {
  // The refresh token on disk stays, so the next token request can get a new access token without
  // the browser.
  app.state().google.forget_access();
  return nullptr;
}

app::Reply cmd_google_sign_out(app::App& app, const app::Args&) {
  app.state().google.sign_out(app.state().dir());
  return nullptr;
}

app::Reply cmd_google_account(app::App& app, const app::Args&) {
  const auto stored = load(app.state().dir());
  if (!stored || !stored->email) return nullptr;
  return *stored->email;
}

app::Reply cmd_drive_request(app::App& app, const app::Args& args) {
  QB_TRY_ARG(method, args.text("method"));
  QB_TRY_ARG(url, args.text("url"));
  QB_TRY_ARG(token, args.text("token"));
  QB_TRY_ARG(body, args.optional_text("body"));
  auto answer = drive_request(app.settings().cloud, agent(app.settings().cloud), method, url, token, body);
  if (!answer) return std::unexpected(answer.error());
  return answer_json(*answer);
}

}  // namespace qb::google
