# Expected values of the residual checks and the Box-Cox profile, for the anova tests.
#   Rscript reference.R > reference.txt   (R 4.2, MASS 7.3)
# Residuals and fitted values from lm; "studentized" is rstudent (externally
# studentized, the residual standard deviation without the record); Shapiro-Wilk
# from shapiro.test; Bartlett from bartlett.test on the residuals grouped by the
# source's levels; Levene in the Brown-Forsythe form by hand: the one-way F of
# |residual - median of its level|. Box-Cox: MASS::boxcox's log-likelihood of the
# model, maximised by optimize and its 95 % interval ends found by uniroot.
options(digits = 15)
suppressMessages(library(MASS))
out <- function(...) cat(..., "\n")

checks <- function(name, fit, group) {
  e <- residuals(fit)
  for (i in seq_along(e)) out(name, "record", i, format(e[i], digits = 15),
                              format(fitted(fit)[i], digits = 15),
                              format(rstudent(fit)[i], digits = 15))
  sw <- shapiro.test(e)
  out(name, "shapiro", format(sw$statistic, digits = 15), format(sw$p.value, digits = 15))
  b <- bartlett.test(e, group)
  out(name, "bartlett", format(b$statistic, digits = 15), b$parameter, format(b$p.value, digits = 15))
  z <- abs(e - ave(e, group, FUN = median))
  a <- anova(lm(z ~ group))
  out(name, "levene", format(a$`F value`[1], digits = 15), a$Df[1], a$Df[2],
      format(a$`Pr(>F)`[1], digits = 15))
}

d <- read.csv("rcbd.csv")
fit <- lm(y ~ factor(trat) + factor(bloco), data = d)
checks("rcbd", fit, factor(d$trat))

u <- read.csv("unbalanced.csv")
fitu <- lm(y ~ factor(A) * factor(B), data = u)
checks("unbalanced", fitu, interaction(factor(u$A), factor(u$B), drop = TRUE))

bc <- read.csv("boxcox.csv")
fitb <- lm(y ~ factor(trat), data = bc)
ll <- function(l) boxcox(fitb, lambda = c(l, l + 1e-9), plotit = FALSE)$y[1]
best <- optimize(ll, c(-5, 5), maximum = TRUE, tol = 1e-12)
cut <- best$objective - qchisq(0.95, 1) / 2
lower <- uniroot(function(l) ll(l) - cut, c(-5, best$maximum), tol = 1e-12)$root
upper <- uniroot(function(l) ll(l) - cut, c(best$maximum, 5), tol = 1e-12)$root
out("boxcox lambda", format(best$maximum, digits = 15), format(lower, digits = 15),
    format(upper, digits = 15))
# The profile at a few powers as MASS prints it, and the sum of ln y: MASS's value
# differs from -n/2 ln(SSE(z)/n), z = (y^l - 1)/(l g^(l - 1)), by the constant
# n/2 ln n - sum(ln y).
for (l in c(-1, 0, 0.5, 1)) out("boxcox loglik", l, format(ll(l), digits = 15))
out("boxcox sumlog", format(sum(log(bc$y)), digits = 15), length(bc$y))
# The angular transformation in radians.
out("arcsine", format(asin(sqrt(0.3)), digits = 15), format(asin(sqrt(45 / 100)), digits = 15))
