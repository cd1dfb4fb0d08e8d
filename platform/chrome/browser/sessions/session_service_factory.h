// The session service of each profile, attached to the profile.
#ifndef CHROME_BROWSER_SESSIONS_SESSION_SERVICE_FACTORY_H_
#define CHROME_BROWSER_SESSIONS_SESSION_SERVICE_FACTORY_H_

class Profile;
class SessionService;

class SessionServiceFactory {
 public:
  SessionServiceFactory() = delete;

  // The profile's session service, made on first use. None (null) for an
  // off-the-record profile, which keeps no session, and for a profile
  // without a folder.
  static SessionService* GetForProfile(Profile* profile);
  // The same, but never makes one.
  static SessionService* GetForProfileIfExisting(Profile* profile);
  // Destroys the profile's service, writing what it has pending.
  static void ShutdownForProfile(Profile* profile);
};

#endif  // CHROME_BROWSER_SESSIONS_SESSION_SERVICE_FACTORY_H_
