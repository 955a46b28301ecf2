# Reference values of the joint-analysis tests (sites.csv), from base R:
#   Rscript reference.R
d <- read.csv("sites.csv")
d$local <- factor(d$local); d$bloco <- factor(d$bloco); d$cultivar <- factor(d$cultivar)
options(digits = 15)
for (y in c("y1", "y2")) {
  cat("==", y, "\n")
  ms <- sapply(levels(d$local), function(l) {
    a <- anova(lm(as.formula(paste(y, "~ bloco + cultivar")), d[d$local == l, ]))
    print(a); a["Residuals", "Mean Sq"]
  })
  cat("residual MS", ms, "ratio", max(ms) / min(ms), "\n")
  a <- anova(lm(as.formula(paste(y, "~ local + local:bloco + cultivar + local:cultivar")), d))
  print(a)
  cat("F cultivar against local:cultivar", a["cultivar", "Mean Sq"] / a["local:cultivar", "Mean Sq"],
      "P", pf(a["cultivar", "Mean Sq"] / a["local:cultivar", "Mean Sq"], a["cultivar", "Df"],
              a["local:cultivar", "Df"], lower.tail = FALSE), "\n")
  cat("F local against local:bloco", a["local", "Mean Sq"] / a["local:bloco", "Mean Sq"],
      "P", pf(a["local", "Mean Sq"] / a["local:bloco", "Mean Sq"], a["local", "Df"],
              a["local:bloco", "Df"], lower.tail = FALSE), "\n")
}
cat("== y1 with plots 7, 23 and 48 lost (sequential sums in the model's order)\n")
u <- d[-c(7, 23, 48), ]
ms <- sapply(levels(u$local), function(l)
  anova(lm(y1 ~ bloco + cultivar, u[u$local == l, ]))["Residuals", "Mean Sq"])
cat("residual MS", ms, "\n")
print(anova(lm(terms(y1 ~ local + local:bloco + cultivar + local:cultivar, keep.order = TRUE), u)))
cat("== factorial_sites.csv, the combined model in its order\n")
f <- read.csv("factorial_sites.csv")
for (v in c("local", "bloco", "A", "B")) f[[v]] <- factor(f[[v]])
print(anova(lm(terms(y ~ local + local:bloco + A + B + A:B + local:A + local:B + local:A:B,
                     keep.order = TRUE), f)))
