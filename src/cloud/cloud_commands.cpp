// Thin adapters from the page's Dropbox and OneDrive commands.
#include "cloud/cloud_commands.h"

#include "app/app.h"
#include "app/window_presentation.h"
#include "cloud/cloud_request.h"
#include "cloud/cloud_sign_in.h"
#include "cloud/google_commands.h"

namespace qb::cloud {

// Checks the service name, runs the whole sign-in and answers the authorization code. The call
// returns only when the sign-in has ended.
app::Reply cmd_cloud_sign_in(app::App& app, const app::Args& args) {
  QB_TRY_ARG(url, args.text("url"));
  QB_TRY_ARG(service, args.text("service"));
  // The name goes into a web page, the log and the panel's messages.
  if (auto known = known_service(service); !known) return std::unexpected(known.error());
  const SignInSetup setup{
      .settings = app.settings().cloud,
      .open = [&app](const std::string& address) { return app.shell().open_with_default(address); },
      .clock = util::real_clock(),
  };
  auto code = sign_in(setup, url, service);
  // A sign-in that ends with kNewerSignIn is not logged and leaves the window alone, since another
  // one has taken its place. The page still gets the error.
  if (code || code.error() != google::kNewerSignIn) {
    // The log gets the outcome but not the code itself.
    app.log(service + " sign-in: " + (code ? std::string("signed in") : code.error()));
    app::show_window(app);
  }
  if (!code) return std::unexpected(code.error());
  return *code;
}

app::Reply cmd_cloud_request(app::App& app, const app::Args& args) {
  QB_TRY_ARG(method, args.text("method"));
  QB_TRY_ARG(url, args.text("url"));
  QB_TRY_ARG(headers, args.object_of_texts("headers"));
  QB_TRY_ARG(body, args.optional_text("body"));
  // The agent comes without a redirect check; request() adds its own. An HTTP error status is
  // still an answer here, and only a refused or failed request becomes an error.
  auto answer = request(app.settings(), google::agent(app.settings().cloud), method, url, headers, body);
  if (!answer) return std::unexpected(answer.error());
  return google::answer_json(*answer);
}

}  // namespace qb::cloud
